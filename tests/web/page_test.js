// The page in a real browser (Debian's chromium, driven by puppeteer-core):
// the banner, a picked file's plot against the export, the readout in the
// title, the saved picture, q and the fresh run, a typed name, a file picked
// during a run, and the one-file page from disk.
//   node page_test.js PAGE_DIR BODEPLOT_EXE SOURCE_DIR CHECK_JS
"use strict";
const assert = require("assert");
const { execFileSync } = require("child_process");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const puppeteer = require("puppeteer-core");

const [pageDir, exe, sourceDir, checkJs] = process.argv.slice(2).map((p) => path.resolve(p));
const work = fs.mkdtempSync(path.join(os.tmpdir(), "bodeplot-page-"));
const examples = path.join(sourceDir, "examples");

// ---- what the native program shows and writes

// A 1-bit palette PNG as libpng writes it: [width, height, grey level per pixel].
function decodePng(bytes) {
  let at = 8, width = 0, height = 0, palette = null;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString("latin1", at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") [width, height] = [body.readUInt32BE(0), body.readUInt32BE(4)];
    if (type === "PLTE") palette = [body[0], body[3]];
    if (type === "IDAT") data.push(body);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const rowBytes = (width + 7) >> 3;
  const grey = new Uint8Array(width * height);
  for (let y = 0; y < height; y++) {
    assert.strictEqual(raw[y * (rowBytes + 1)], 0, "a row with a filter");
    for (let x = 0; x < width; x++) {
      const byte = raw[y * (rowBytes + 1) + 1 + (x >> 3)];
      grey[y * width + x] = palette[(byte >> (7 - (x & 7))) & 1];
    }
  }
  return { width, height, grey };
}

// The picture as the page's canvas holds it: 640 x 400, each row twice.
function doubledRows(picture) {
  if (picture.height === 400) return picture.grey;
  const grey = new Uint8Array(640 * 400);
  for (let y = 0; y < 400; y++) grey.set(picture.grey.subarray((y >> 1) * 640, ((y >> 1) + 1) * 640), y * 640);
  return grey;
}

function exported(file) {
  const out = path.join(work, "export");
  fs.mkdirSync(out, { recursive: true });
  execFileSync(exe, ["-o", out + "/", file]);
  const name = path.basename(file).replace(/\.[^.]*$/, "") + ".png";
  return fs.readFileSync(path.join(out, name));
}

// The text screen after typing `keys` (the headless display's key script),
// from the headless display, and where its cursor stands.
function promptScreen(keys = "") {
  const shot = path.join(work, "prompt.png"), dump = path.join(work, "prompt.txt");
  execFileSync(exe, ["--display=headless", "--keys=" + keys, "--screenshot=" + shot, "--text-dump=" + dump], { cwd: work });
  const [, row, column] = /cursor (\d+) (\d+)/.exec(fs.readFileSync(dump, "latin1")).map(Number);
  return { grey: doubledRows(decodePng(fs.readFileSync(shot))), row, column };
}

// The screen of a run on a file named on the command line that ends in a
// report, as the headless display leaves it.
function reportScreen(file) {
  const shot = path.join(work, "report.png"), dump = path.join(work, "report.txt");
  execFileSync(exe, ["--display=headless", "--screenshot=" + shot, "--text-dump=" + dump, file], { cwd: work });
  const [, row, column] = /cursor (\d+) (\d+)/.exec(fs.readFileSync(dump, "latin1")).map(Number);
  return { grey: doubledRows(decodePng(fs.readFileSync(shot))), row, column };
}

// The readouts the engine reads at `pixels` on the plot of `file`.
async function engineReadouts(file, pixels) {
  const check = await require(checkJs)({ wasmBinary: fs.readFileSync(checkJs.replace(/\.js$/, ".wasm")) });
  check.FS.writeFile("/" + path.basename(file), fs.readFileSync(file));
  for (const [x, y] of pixels) check._checkProbe(x, y);
  check.ccall("checkRun", "number", ["string"], [path.basename(file) + "\\r"]);
  return check.UTF8ToString(check._checkReadouts()).split("\n").slice(0, pixels.length);
}

// ---- the page

function serve(dir) {
  const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };
  const server = http.createServer((request, response) => {
    const name = path.join(dir, path.normalize(decodeURIComponent(request.url.split("?")[0])));
    fs.readFile(name.endsWith(path.sep) ? name + "index.html" : name, (error, body) => {
      if (error) {
        response.writeHead(404);
        response.end();
        return;
      }
      response.writeHead(200, { "Content-Type": types[path.extname(name)] || "application/octet-stream" });
      response.end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

function chromium() {
  const args = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const binary = fs.existsSync("/usr/lib/chromium/chromium") ? "/usr/lib/chromium/chromium" : "/usr/bin/chromium";
  return puppeteer.launch({ executablePath: binary, headless: true, args,
    userDataDir: fs.mkdtempSync(path.join(work, "profile-")) });
}

// The canvas's pixels, one grey level each (the red channel).
async function canvasGrey(page) {
  const text = await page.evaluate(() => {
    const data = document.getElementById("screen").getContext("2d").getImageData(0, 0, 640, 400).data;
    let s = "";
    for (let i = 0; i < data.length; i += 4) s += String.fromCharCode(data[i]);
    return btoa(s);
  });
  return new Uint8Array(Buffer.from(text, "base64"));
}

// The pixels that differ, outside the cursor's cell (it blinks).
function differences(shown, expected, cursor) {
  let count = 0;
  for (let y = 0; y < 400; y++) {
    for (let x = 0; x < 640; x++) {
      const inCursor = cursor && x >> 3 === cursor.column - 1 && y >> 4 === cursor.row - 1;
      if (!inCursor && shown[y * 640 + x] !== expected[y * 640 + x]) count++;
    }
  }
  return count;
}

async function until(what, condition, ms = 5000) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await condition();
    if (value) return value;
    if (Date.now() > end) throw new Error("timed out waiting for " + what);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

async function showsPicture(page, expected, cursor) {
  return differences(await canvasGrey(page), expected, cursor) === 0;
}

async function saved(page, downloads, name) {
  const target = path.join(downloads, name);
  if (fs.existsSync(target)) fs.unlinkSync(target);
  await page.click("#save");
  await until(name + " downloaded", () => fs.existsSync(target) && fs.statSync(target).size > 0);
  await new Promise((resolve) => setTimeout(resolve, 100));
  return fs.readFileSync(target);
}

// The title as set (document.title reads it with its runs of blanks
// collapsed, as HTML has it).
function title(page) {
  return page.evaluate(() => document.querySelector("title").textContent);
}

// The page's pixel position of screen pixel (x, y), in CSS pixels.
async function pointerAt(page, x, y) {
  const box = await (await page.$("#screen")).boundingBox();
  return [box.x + ((x + 0.5) * box.width) / 640, box.y + ((y + 0.5) * box.height) / 200];
}

const results = [];
async function check(name, body) {
  try {
    await body();
    results.push([name, true]);
    console.log("ok   " + name);
  } catch (error) {
    results.push([name, false]);
    console.log("FAIL " + name + ": " + (error && error.stack ? error.stack : error));
  }
}

(async () => {
  const lowpass1 = path.join(examples, "lowpass1.dat"), lowpass2 = path.join(examples, "lowpass2.dat");
  const prompt = promptScreen();
  const broken = promptScreen("abc\\{Break}");
  const plot1 = exported(lowpass1), plot2 = exported(lowpass2);
  const probes = [[320, 100], [100, 60], [500, 150], [5, 5]];
  const readouts = await engineReadouts(lowpass1, probes);
  const server = await serve(pageDir);
  const browser = await chromium();
  const downloads = path.join(work, "downloads");
  fs.mkdirSync(downloads);
  try {
    const page = await browser.newPage();
    const session = await page.createCDPSession();
    await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
    const errors = [];
    page.on("pageerror", (error) => errors.push(String(error)));
    await page.goto("http://127.0.0.1:" + server.address().port + "/index.html");

    await check("the banner and the prompt on opening", async () => {
      await until("the banner", () => page.evaluate(() => window.bodeplotTiming.banner !== null));
      await until("the prompt screen", () => showsPicture(page, prompt.grey, prompt));
      assert.strictEqual(await title(page), "bodeplot");
    });

    await check("a picked file's plot is the export's picture", async () => {
      await (await page.$("#file")).uploadFile(lowpass1);
      await until("the plot", () => page.evaluate(() => window.bodeplotTiming.pickToPlot !== null));
      assert.strictEqual(differences(await canvasGrey(page), doubledRows(decodePng(plot1))), 0);
    });

    await check("the readout in the title", async () => {
      for (let i = 0; i < probes.length; i++) {
        const [x, y] = await pointerAt(page, probes[i][0], probes[i][1]);
        await page.mouse.move(x, y);
        await until("the title " + readouts[i], async () => (await title(page)) === readouts[i]);
      }
      assert.match(readouts[0], /^bodeplot - point \d+ of 50: f \S+  A \S+ dB  P \S+ deg$/);
      assert.strictEqual(readouts[3], "bodeplot");
      await page.mouse.move(1, 1); // off the screen
      await until("the title off the plot", async () => (await title(page)) === "bodeplot");
    });

    await check("#save downloads the export's very bytes", async () => {
      assert.ok(Buffer.from(await saved(page, downloads, "lowpass1.png")).equals(plot1));
    });

    await check("q ends the run and a fresh one starts", async () => {
      await page.keyboard.press("q");
      await until("the prompt again", () => showsPicture(page, prompt.grey, prompt));
      assert.strictEqual(await page.$eval("#save", (button) => button.disabled), true);
      assert.strictEqual(await title(page), "bodeplot");
    });

    await check("a typed name finds a picked file by the drive's rules", async () => {
      await page.keyboard.type("lowPASS1.DAT");
      await page.keyboard.press("Enter");
      const expected = doubledRows(decodePng(plot1));
      await until("the plot of the typed name", () => showsPicture(page, expected));
      assert.ok(Buffer.from(await saved(page, downloads, "lowPASS1.png")).equals(plot1));
    });

    await check("a file picked during a run ends it and plots the file", async () => {
      await (await page.$("#file")).uploadFile(lowpass2);
      await until("the second plot", () => showsPicture(page, doubledRows(decodePng(plot2))));
    });

    await check("a file dropped on the page answers the prompt", async () => {
      await page.keyboard.press("q");
      await until("the prompt again", () => showsPicture(page, prompt.grey, prompt));
      const bytes = Array.from(fs.readFileSync(lowpass1));
      await page.evaluate((content) => {
        const transfer = new DataTransfer();
        transfer.items.add(new File([new Uint8Array(content)], "dropped.dat"));
        document.getElementById("screen").dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true }));
      }, bytes);
      await until("the dropped file's plot", () => showsPicture(page, doubledRows(decodePng(plot1))));
      assert.ok(Buffer.from(await saved(page, downloads, "dropped.png")).equals(plot1));
    });

    await check("a refused file's report is the command line's, and a key starts afresh", async () => {
      const short = path.join(work, "short.dat");
      fs.writeFileSync(short, "3\r\n1,2,3\r\n");
      const report = reportScreen("short.dat");
      await (await page.$("#file")).uploadFile(short);
      await until("the report", () => showsPicture(page, report.grey, report));
      // Keys typed in the report's first half second are dropped.
      await new Promise((resolve) => setTimeout(resolve, 1200));
      await page.keyboard.press("x");
      await until("the prompt again", () => showsPicture(page, prompt.grey, prompt));
    });

    await check("Ctrl+C is Break", async () => {
      await page.keyboard.type("abc");
      await page.keyboard.down("Control");
      await page.keyboard.press("c");
      await page.keyboard.up("Control");
      await until("the break's report", () => showsPicture(page, broken.grey, broken));
      await new Promise((resolve) => setTimeout(resolve, 1200));
      await page.keyboard.press("x");
      await until("the prompt again", () => showsPicture(page, prompt.grey, prompt));
    });

    await check("no errors on the page", async () => assert.deepStrictEqual(errors, []));

    await check("the one-file page works from disk", async () => {
      const single = await browser.newPage();
      await single.goto("file://" + path.resolve(pageDir, "bodeplot.html"));
      await until("the prompt screen", () => showsPicture(single, prompt.grey, prompt));
      await single.close();
    });
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
  const failed = results.filter(([, ok]) => !ok).length;
  console.log(`${results.length - failed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
})().catch((error) => {
  console.log(error);
  process.exit(1);
});
