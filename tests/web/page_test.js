// The page in a real browser (Debian's chromium or firefox-esr, driven by
// puppeteer-core): the banner, a picked file's plot against the export, the
// readout in the title, on the page and read out, the saved picture, q and
// the fresh run, a typed name, a file picked during a run, and the one-file
// page from disk (index.html from disk says to open it). Then the page for
// everyone: the browser's own keys left to it, Tab leaving the screen, the
// focus and its ring, the screen's text, a phone with touch and its keys at
// the prompt, in a plot and at a report, the layout and crisp pixels on ten
// shapes of screen, several files paged, a folder dropped, a file named
// dev, ?file= links in their order (a malformed one told), the examples,
// and the reload with no network.
//   node page_test.js PAGE_DIR BODEPLOT_EXE SOURCE_DIR CHECK_JS [chromium|firefox]
"use strict";
const assert = require("assert");
const { execFileSync } = require("child_process");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const puppeteer = require("puppeteer-core");

const [pageDir, exe, sourceDir, checkJs] = process.argv.slice(2, 6).map((p) => path.resolve(p));
const browserName = process.argv[6] || "chromium";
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

// The export of `file` with the options `extra` before it.
function exportedWith(extra, file) {
  const out = path.join(work, "export-with");
  fs.mkdirSync(out, { recursive: true });
  execFileSync(exe, ["-o", out + "/picture.png", ...extra, file]);
  return fs.readFileSync(path.join(out, "picture.png"));
}

// The export of the points of `file` in `band` (F1:F2).
function exportedBand(file, band) {
  const out = path.join(work, "band.png");
  execFileSync(exe, ["-o", out, "--band=" + band, file]);
  return fs.readFileSync(out);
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

// The page's files, and under /data/ those of `dataDir` (the published
// measurements a ?file= link names).
function serve(dir, dataDir) {
  const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".svg": "image/svg+xml",
    ".webmanifest": "application/manifest+json" };
  const server = http.createServer((request, response) => {
    const wanted = path.normalize(decodeURIComponent(request.url.split("?")[0]));
    const data = dataDir && wanted.startsWith("/data/");
    const name = data ? path.join(dataDir, wanted.slice(6)) : path.join(dir, wanted);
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
    "--disable-component-update", "--disable-sync", "--disable-quic"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const binary = fs.existsSync("/usr/lib/chromium/chromium") ? "/usr/lib/chromium/chromium" : "/usr/bin/chromium";
  return puppeteer.launch({ executablePath: binary, headless: true, args,
    userDataDir: fs.mkdtempSync(path.join(work, "profile-")) });
}

// Firefox saves downloads into `downloads` without asking.
function firefox(downloads) {
  return puppeteer.launch({ browser: "firefox", executablePath: "/usr/bin/firefox-esr", headless: true,
    userDataDir: fs.mkdtempSync(path.join(work, "profile-")),
    extraPrefsFirefox: { "browser.download.dir": downloads, "browser.download.folderList": 2,
      "browser.download.useDownloadDir": true, "browser.download.always_ask_before_handling_new_types": false,
      "browser.helperApps.neverAsk.saveToDisk": "image/png", "browser.download.start_downloads_in_tmp_dir": false } });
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

// An 8-bit RGB or RGBA PNG (a browser's screenshot): [width, height, RGBA bytes].
function decodeRgbaPng(bytes) {
  let at = 8, width = 0, height = 0, channels = 4;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString("latin1", at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      [width, height] = [body.readUInt32BE(0), body.readUInt32BE(4)];
      assert.strictEqual(body[8], 8, "8 bits a channel");
      channels = body[9] === 6 ? 4 : 3;
    }
    if (type === "IDAT") data.push(body);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels, out = Buffer.alloc(width * height * 4), line = Buffer.alloc(stride), previous = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let i = 0; i < stride; i++) {
      const x = raw[y * (stride + 1) + 1 + i], a = i >= channels ? line[i - channels] : 0, b = previous[i];
      const c = i >= channels ? previous[i - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      line[i] = (x + predictor) & 255;
    }
    for (let x = 0; x < width; x++) for (let k = 0; k < 4; k++) out[(y * width + x) * 4 + k] = k < channels ? line[x * channels + k] : 255;
    line.copy(previous);
  }
  return { width, height, rgba: out };
}

// Presses a chord such as "Control+KeyF" with the real key events.
async function chord(page, keys) {
  const parts = keys.split("+");
  for (const part of parts) await page.keyboard.down(part);
  for (const part of [...parts].reverse()) await page.keyboard.up(part);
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


// ---- the page for everyone: phones, keyboards, screen readers, folders,
// links, several files and no network.
async function forEveryone({ browser, server, downloads, downloadsTo, dataDir, prompt }) {
  const base = "http://127.0.0.1:" + server.address().port + "/";
  const missing = [];
  const examplePictures = {};
  for (const name of ["wideband", "bandpass", "example", "linear", "lowpass1", "lowpass2"]) {
    examplePictures[name] = exported(path.join(examples, name + ".dat"));
  }
  const showsExport = (page, png) => showsPicture(page, doubledRows(decodePng(png)));
  async function open(url = "index.html", viewport = null) {
    const page = await browser.newPage();
    await downloadsTo(page);
    page.on("response", (response) => {
      if (response.status() === 404 && !response.url().includes("missing")) missing.push(response.url());
    });
    if (viewport) await page.setViewport(viewport);
    await page.goto(base + url);
    await until("the banner", () => page.evaluate(() => window.bodeplotTiming.banner !== null));
    return page;
  }
  const text = (page, id) => page.$eval("#" + id, (element) => element.textContent);
  // The touch keys that show: the key each types, or the field's id.
  const touchKeys = (page) => page.$$eval("#keys button, #keys input",
    (all) => all.filter((element) => element.getClientRects().length > 0).map((element) => element.dataset.key || element.id));
  const focused = (page) => page.evaluate(() => (document.activeElement ? document.activeElement.id : ""));
  async function tryExample(page) {
    await page.click("#example");
    await until("the first example", () => showsExport(page, examplePictures.wideband));
  }

  await check(browserName + ": the browser keeps its own keys, at the prompt and in the plot", async () => {
    const page = await open();
    await until("the prompt", () => showsPicture(page, prompt.grey, prompt));
    assert.strictEqual(await focused(page), "screen", "focus starts on the screen");
    await page.evaluate(() => {
      window.keyLog = [];
      window.addEventListener("keydown", (event) => window.keyLog.push(event.key + (event.defaultPrevented ? " taken" : "")));
    });
    const browserKeys = ["F5", "Control+KeyR", "Control+KeyL", "Alt+ArrowLeft", "F12", "Control+KeyF", "Control+KeyP",
      "Control+Equal", "Control+Minus", "Control+Digit0", "Control+Shift+KeyI", "F3", "F6"];
    for (const keys of browserKeys) await chord(page, keys);
    let log = await page.evaluate(() => window.keyLog.splice(0));
    assert.deepStrictEqual(log.filter((entry) => entry.endsWith(" taken")), [], "at the prompt");
    assert.ok(await showsPicture(page, prompt.grey, prompt), "the run saw none of them");
    await tryExample(page);
    for (const keys of [...browserKeys, "KeyA", "ArrowUp", "Tab"]) await chord(page, keys);
    log = await page.evaluate(() => window.keyLog.splice(0));
    assert.deepStrictEqual(log.filter((entry) => entry.endsWith(" taken")), [], "in the plot");
    // The run's own keys are taken (the page's listener stops them there).
    await page.focus("#screen");
    await page.keyboard.press("n");
    await until("the next example", () => showsExport(page, examplePictures.bandpass));
    assert.deepStrictEqual(await page.evaluate(() => window.keyLog.splice(0)), []);
    await page.close();
  });

  await check(browserName + ": by keyboard alone: Tab leaves the screen, the controls, the readout and the saved picture", async () => {
    const page = await open();
    await until("the prompt", () => showsPicture(page, prompt.grey, prompt));
    // At the prompt Tab types blanks; Shift+Tab leaves the screen.
    await page.keyboard.press("Tab");
    assert.strictEqual(await focused(page), "screen");
    await until("the blanks typed", async () => !(await showsPicture(page, prompt.grey, prompt)));
    await page.keyboard.press("Escape"); // the line editor clears its line
    await until("the prompt again", () => showsPicture(page, prompt.grey, prompt));
    await chord(page, "Shift+Tab");
    assert.strictEqual(await focused(page), "full");
    for (let i = 0; i < 2 && (await focused(page)) !== "example"; i++) await chord(page, "Shift+Tab");
    // "Save picture" is disabled at the prompt, so Shift+Tab passes it.
    assert.strictEqual(await focused(page), "example");
    await page.keyboard.press("Enter");
    await until("the first example", () => showsExport(page, examplePictures.wideband));
    assert.strictEqual(await text(page, "shown"), "wideband.dat (1 of 6)");
    // The examples from the keyboard put the focus on the screen.
    assert.strictEqual(await focused(page), "screen");
    // "Try an example" again, in a plot, starts the list afresh.
    await page.keyboard.press("n");
    await until("the second example", () => showsExport(page, examplePictures.bandpass));
    await page.click("#example");
    await until("the examples afresh", async () => (await text(page, "shown")) === "wideband.dat (1 of 6)");
    assert.ok(await showsExport(page, examplePictures.wideband));
    await page.keyboard.press("n");
    await until("the second example", () => showsExport(page, examplePictures.bandpass));
    assert.strictEqual(await title(page), "bodeplot - bandpass.dat (2 of 6)");
    await page.keyboard.press("n");
    await until("the third example", () => showsExport(page, examplePictures.example));
    // The arrow keys walk the readout along the plot.
    for (let i = 0; i < 40; i++) await page.keyboard.press("ArrowRight");
    await until("a readout", async () => /^point \d of 4: f /.test(await text(page, "readout")));
    // In the plot Tab leaves the screen forwards.
    await page.keyboard.press("Tab");
    assert.notStrictEqual(await focused(page), "screen");
    for (let i = 0; i < 3 && (await focused(page)) !== "save"; i++) await chord(page, "Shift+Tab");
    assert.strictEqual(await focused(page), "save");
    const target = path.join(downloads, "example.png");
    if (fs.existsSync(target)) fs.unlinkSync(target);
    await page.keyboard.press("Enter");
    await until("example.png downloaded", () => fs.existsSync(target) && fs.statSync(target).size > 0);
    await new Promise((resolve) => setTimeout(resolve, 100));
    assert.ok(fs.readFileSync(target).equals(examplePictures.example));
    await page.close();
  });

  await check(browserName + ": the figures beside the plot are the command line's data; full screen shows the screen alone", async () => {
    const page = await open("index.html", { width: 1280, height: 800, deviceScaleFactor: 1 });
    await (await page.$("#file")).uploadFile(path.join(examples, "lowpass2.dat"));
    await until("the plot", () => showsExport(page, examplePictures.lowpass2));
    const json = JSON.parse(execFileSync(exe, ["--info=json", path.join(examples, "lowpass2.dat")], { encoding: "utf8" }));
    await until("the figures", () => page.evaluate(() => document.querySelectorAll("#figures tr").length > 0));
    const shown = Object.fromEntries(await page.$$eval("#figures tr", (rows) => rows.map((row) => [row.cells[0].textContent, row.cells[1].textContent])));
    const figure = (value) => String(Number(value.toPrecision(7)));
    assert.strictEqual(shown.points, "50, logarithmic frequency axis");
    assert.strictEqual(shown["-3 dB below peak"], figure(json.cutoff.below));
    assert.strictEqual(shown["phase margin"], figure(json.phase_margin.value) + " deg at " + figure(json.phase_margin.frequency));
    assert.strictEqual(shown["gain margin"], "none");
    assert.strictEqual(shown.peak.split(" ")[0], figure(json.peak.amplitude));
    assert.strictEqual(await page.$eval("#figures caption", (caption) => caption.textContent), "lowpass2.dat");
    await tryExample(page);
    const before = (await (await page.$("#screen")).boundingBox()).width;
    await page.click("#full");
    await until("full screen", () => page.evaluate(() => document.fullscreenElement && document.fullscreenElement.id === "screen-box"));
    await until("the screen at its largest", async () => (await (await page.$("#screen")).boundingBox()).width > before);
    assert.ok(await showsExport(page, examplePictures.wideband));
    await page.evaluate(() => document.exitFullscreen());
    await page.close();
  });

  await check(browserName + ": compared with a reference: the overlay and the difference, kept while paging, the figures following", async () => {
    const page = await open("index.html", { width: 1280, height: 800, deviceScaleFactor: 1 });
    const [linear, lowpass1, lowpass2] = ["linear", "lowpass1", "lowpass2"].map((name) => path.join(examples, name + ".dat"));
    const against = (option, file) => exportedWith([option + "=" + lowpass2], file);
    await (await page.$("#file")).uploadFile(lowpass1, linear);
    await until("the first file", () => showsExport(page, examplePictures.linear));
    await (await page.$("#compare-file")).uploadFile(lowpass2);
    await until("the overlay", () => showsExport(page, against("--compare", linear)));
    assert.strictEqual(await title(page), "bodeplot - linear.dat vs lowpass2.dat (1 of 2)");
    assert.strictEqual(await text(page, "compare-name"), "compared with lowpass2.dat");
    assert.strictEqual(await focused(page), "screen");
    await page.keyboard.press("n");
    await until("the next file over the reference", () => showsExport(page, against("--compare", lowpass1)));
    assert.ok((await saved(page, downloads, "lowpass1.png")).equals(against("--compare", lowpass1)), "the saved overlay");
    // The switch by keyboard: the difference, and its figures.
    await page.focus('input[name="compare-use"][value="0"]');
    await page.keyboard.press("ArrowRight");
    await until("the difference", () => showsExport(page, against("--minus", lowpass1)));
    assert.ok((await saved(page, downloads, "lowpass1.png")).equals(against("--minus", lowpass1)), "the saved difference");
    const json = JSON.parse(execFileSync(exe, ["--info=json", "--minus=" + lowpass2, lowpass1], { encoding: "utf8" }));
    const figure = (value) => String(Number(value.toPrecision(7)));
    await until("the difference's figures", () => page.evaluate(() =>
      Array.from(document.querySelectorAll("#figures th")).some((cell) => cell.textContent === "peak deviation")));
    const shown = Object.fromEntries(await page.$$eval("#figures tr", (rows) => rows.map((row) => [row.cells[0].textContent, row.cells[1].textContent])));
    assert.strictEqual(shown["peak deviation"], figure(json.deviation.peak.amplitude) + " dB at " + figure(json.deviation.peak.frequency));
    assert.strictEqual(shown.points, json.points + ", logarithmic frequency axis");
    assert.strictEqual(await text(page, "compare-name"), "minus lowpass2.dat");
    // Dropped: the plot alone again.
    await page.click("#compare-drop");
    await until("the plot alone", () => showsExport(page, examplePictures.lowpass1));
    assert.strictEqual(await title(page), "bodeplot - lowpass1.dat (2 of 2)");
    const labels = await page.$$eval("#compare input, #compare button, #compare [role]", (all) =>
      all.map((e) => e.getAttribute("aria-label") || (e.labels && e.labels[0] ? e.labels[0].textContent.trim() : e.textContent.trim())));
    assert.ok(labels.every((label) => label.length > 0), "every control has a name: " + JSON.stringify(labels));
    await page.close();
  });

  await check(browserName + ": the mouse, two fingers and the zoom buttons zoom into a band and back; each picture is the export of the band the title names, and the figures follow", async () => {
    const page = await open("index.html", { width: 1280, height: 800, deviceScaleFactor: 1 });
    const file = path.join(examples, "bandpass.dat");
    await (await page.$("#file")).uploadFile(file);
    await until("the plot", () => showsExport(page, examplePictures.bandpass));
    const bandOf = (text) => {
      const found = /\[(\S+) to (\S+)\]/.exec(text);
      return found ? found[1] + ":" + found[2] : null;
    };
    async function showsBand(what, before) {
      const band = await until(what + ": a band in the title", async () => {
        const named = bandOf(await title(page));
        return named && named !== before ? named : null;
      });
      const png = exportedBand(file, band);
      await until(what + ": the export of " + band, () => showsExport(page, png));
      return band;
    }
    // A drag with the left button.
    let [x, y] = await pointerAt(page, 150, 100);
    await page.mouse.move(x, y);
    await page.mouse.down();
    [x, y] = await pointerAt(page, 300, 100);
    await page.mouse.move(x, y, { steps: 4 });
    await page.mouse.up();
    let band = await showsBand("a drag", null);
    const json = JSON.parse(execFileSync(exe, ["--info=json", "--band=" + band, file], { encoding: "utf8" }));
    await until("the band's figures", () => page.$$eval("#figures tr", (rows, wanted) =>
      rows.some((row) => row.cells[0].textContent === "points" && row.cells[1].textContent === wanted),
      json.points + ", logarithmic frequency axis"));
    // A wheel step in about the pointer, and the buttons.
    [x, y] = await pointerAt(page, 400, 100);
    await page.mouse.move(x, y);
    await page.mouse.wheel({ deltaY: -120 });
    band = await showsBand("a wheel step", band);
    await page.click("#zoom-right");
    band = await showsBand("the button Higher", band);
    await page.focus("#zoom-out");
    await page.keyboard.press("Enter");
    band = await showsBand("the button Zoom out by keyboard", band);
    // Two fingers spread apart: a step in about their middle; a double tap: the whole file.
    const touch = (type, id, sx, sy) => page.evaluate((type, id, sx, sy) => {
      const canvas = document.getElementById("screen"), rect = canvas.getBoundingClientRect();
      canvas.dispatchEvent(new PointerEvent(type, { pointerId: id, pointerType: "touch", isPrimary: id === 11, bubbles: true,
        clientX: rect.left + ((sx + 0.5) * rect.width) / 640, clientY: rect.top + ((sy + 0.5) * rect.height) / 200 }));
    }, type, id, sx, sy);
    await touch("pointerdown", 11, 300, 100);
    await touch("pointerdown", 12, 340, 100);
    await touch("pointermove", 11, 270, 100);
    await touch("pointermove", 12, 370, 100);
    await touch("pointerup", 11, 270, 100);
    await touch("pointerup", 12, 370, 100);
    band = await showsBand("a pinch", band);
    for (let tap = 0; tap < 2; tap++) {
      await touch("pointerdown", 13, 320, 100);
      await touch("pointerup", 13, 320, 100);
    }
    await until("the whole file after a double tap", () => showsExport(page, examplePictures.bandpass));
    assert.strictEqual(bandOf(await title(page)), null);
    // Again in, then a right-click: the whole file.
    await page.click("#zoom-in");
    band = await showsBand("the button Zoom in", null);
    [x, y] = await pointerAt(page, 320, 100);
    await page.mouse.click(x, y, { button: "right" });
    await until("the whole file after a right-click", () => showsExport(page, examplePictures.bandpass));
    assert.strictEqual(bandOf(await title(page)), null);
    await page.close();
  });

  await check(browserName + ": keys reach the screen only while it has the focus and its ring; a pick gives it the focus", async () => {
    const page = await open();
    await until("the prompt", () => showsPicture(page, prompt.grey, prompt));
    const ring = () => page.$eval("#screen-box", (box) => getComputedStyle(box).boxShadow !== "none");
    assert.ok(await ring(), "the ring on opening");
    await page.click("#about"); // plain text
    assert.notStrictEqual(await focused(page), "screen");
    assert.ok(!(await ring()), "no ring without the focus");
    await page.keyboard.type("abc");
    await new Promise((resolve) => setTimeout(resolve, 200));
    assert.ok(await showsPicture(page, prompt.grey, prompt), "the run saw no key");
    await (await page.$("#file")).uploadFile(path.join(examples, "lowpass1.dat"));
    await until("the plot", () => showsExport(page, examplePictures.lowpass1));
    assert.strictEqual(await focused(page), "screen");
    assert.ok(await ring(), "the ring after a pick");
    await page.close();
  });

  await check(browserName + ": the screen as text for screen readers", async () => {
    const page = await open();
    await until("the prompt", () => showsPicture(page, prompt.grey, prompt));
    const screen = await page.$eval("#screen", (canvas) => ({ role: canvas.getAttribute("role"), label: canvas.getAttribute("aria-label"),
      described: canvas.getAttribute("aria-describedby"), tab: canvas.tabIndex }));
    assert.strictEqual(screen.role, "application");
    assert.strictEqual(screen.label, "Name of input file (D:\\Path\\Name.ext) ?");
    assert.strictEqual(screen.tab, 0);
    assert.match(await text(page, "screen-text"), /Screen Plot Routine[\s\S]*Name of input file/);
    assert.match(await text(page, "screen-live"), /Name of input file/);
    // The readout is read out where it rests (#said), not on the line that follows the pointer.
    assert.strictEqual(await page.$eval("#readout", (line) => line.getAttribute("aria-live")), null);
    assert.strictEqual(await page.$eval("#said", (line) => line.getAttribute("aria-live")), "polite");
    await page.keyboard.type("nofile.dat");
    await page.keyboard.press("Enter");
    await until("the report read out", async () => /Hit any key to return to system/.test(await text(page, "screen-live")));
    await page.close();
  });

  await check(browserName + ": a phone: the examples, a finger's readout, the touch keys, a typed name, the saved picture", async () => {
    const page = await open("index.html", { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    const styles = await page.evaluate(() => ({
      canvas: getComputedStyle(document.getElementById("screen")).touchAction,
      box: getComputedStyle(document.getElementById("screen-box")).touchAction,
      html: getComputedStyle(document.documentElement).overscrollBehaviorX,
      body: getComputedStyle(document.body).overscrollBehaviorX }));
    assert.deepStrictEqual(styles, { canvas: "none", box: "none", html: "none", body: "none" });
    assert.deepStrictEqual(await touchKeys(page), ["Enter", "Backspace", "Escape", "typed"], "at the prompt");
    await page.tap("#example");
    await until("the first example", () => showsExport(page, examplePictures.wideband));
    assert.deepStrictEqual(await touchKeys(page), ["q", "p", "n", "zoom-in", "zoom-out", "zoom-left", "zoom-right", "zoom-whole"],
      "in a plot");
    const box = await (await page.$("#screen")).boundingBox();
    // Its width but the page's margins (and a scroll bar where one shows).
    const room = await page.evaluate(() => document.documentElement.clientWidth);
    assert.ok(box.width >= room - 40, "the screen fills the phone's width: " + box.width + " of " + room);
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 3);
    await until("a finger's readout", async () => /point \d+ of 21: f /.test(await text(page, "readout")));
    await page.tap('#keys button[data-key="n"]');
    await until("the next example", () => showsExport(page, examplePictures.bandpass));
    assert.strictEqual(await text(page, "shown"), "bandpass.dat (2 of 6)");
    const target = path.join(downloads, "bandpass.png");
    if (fs.existsSync(target)) fs.unlinkSync(target);
    await page.tap("#save");
    await until("bandpass.png downloaded", () => fs.existsSync(target) && fs.statSync(target).size > 0);
    await new Promise((resolve) => setTimeout(resolve, 100));
    assert.ok(fs.readFileSync(target).equals(examplePictures.bandpass));
    await page.tap('#keys button[data-key="p"]');
    await until("the first example again", () => showsExport(page, examplePictures.wideband));
    await page.tap('#keys button[data-key="q"]');
    await until("the prompt", () => showsPicture(page, prompt.grey, prompt));
    // The field shows what is typed, and the touch keys edit it; an
    // example is found by its own name.
    const typedOnce = promptScreen("lowpass1.da");
    await page.tap("#typed");
    await page.keyboard.type("lowpass1.dat");
    await page.tap('.keys[data-place=prompt] button[data-key="Backspace"]');
    assert.strictEqual(await page.$eval("#typed", (field) => field.value), "lowpass1.da");
    await until("the name typed", () => showsPicture(page, typedOnce.grey, typedOnce));
    await page.keyboard.type("t");
    await page.tap('.keys[data-place=prompt] button[data-key="Enter"]');
    await until("the typed example", () => showsExport(page, examplePictures.lowpass1));
    assert.strictEqual(await page.$eval("#typed", (field) => field.value), "");
    // A report: the key that goes on, and "Shown" says the file failed.
    await page.tap('#keys button[data-key="q"]');
    await until("the prompt", () => showsPicture(page, prompt.grey, prompt));
    await page.tap("#typed");
    await page.keyboard.type("nofile.dat");
    await page.tap('.keys[data-place=prompt] button[data-key="Enter"]');
    await until("the report's key", async () => (await touchKeys(page)).join() === "Enter");
    assert.match(await text(page, "shown"), /^nofile\.dat .*failed/);
    await new Promise((resolve) => setTimeout(resolve, 700));
    await page.tap('.keys[data-place=report] button[data-key="Enter"]');
    await until("the prompt after the report", () => showsPicture(page, prompt.grey, prompt));
    assert.deepStrictEqual(await touchKeys(page), ["Enter", "Backspace", "Escape", "typed"]);
    await page.tap("#typed");
    await page.keyboard.type("lowpass1.dat");
    await page.tap('.keys[data-place=prompt] button[data-key="Enter"]');
    await until("the typed example again", () => showsExport(page, examplePictures.lowpass1));
    // A finger dragged along the plot.
    const first = await text(page, "readout");
    await page.touchscreen.touchStart(box.x + box.width * 0.2, box.y + box.height / 2);
    await page.touchscreen.touchMove(box.x + box.width * 0.7, box.y + box.height / 2);
    await page.touchscreen.touchEnd();
    await until("the readout along the finger", async () => (await text(page, "readout")) !== first);
    assert.match(await text(page, "readout"), /^point \d+ of 50: f /);
    await page.close();
  });

  // Desktops at ratio 2, phones both ways, a tablet, 200 % zoom (half the
  // CSS pixels at ratio 2), ratios 1.25 and 1.5, and below 640 wide.
  await check(browserName + ": on every shape of screen the plot is crisp, fills its room and is in view with its touch keys", async () => {
    const touch = { isMobile: true, hasTouch: true };
    const screens = [
      { width: 1366, height: 768, deviceScaleFactor: 2 }, { width: 1280, height: 720, deviceScaleFactor: 2 },
      { width: 430, height: 932, deviceScaleFactor: 2, ...touch }, { width: 844, height: 390, deviceScaleFactor: 3, ...touch },
      { width: 768, height: 1024, deviceScaleFactor: 1, hasTouch: true }, { width: 683, height: 384, deviceScaleFactor: 2 },
      { width: 960, height: 540, deviceScaleFactor: 2 }, { width: 1100, height: 700, deviceScaleFactor: 1.25 },
      { width: 1000, height: 700, deviceScaleFactor: 1.5 }, { width: 520, height: 700, deviceScaleFactor: 1 }];
    for (const viewport of screens) {
      const at = " at " + JSON.stringify(viewport);
      const page = await open("index.html", viewport);
      await tryExample(page);
      await new Promise((resolve) => setTimeout(resolve, 200));
      const box = await (await page.$("#screen")).boundingBox();
      const r = viewport.deviceScaleFactor;
      // Whole CSS pixels that are whole device pixels.
      for (const value of [box.x, box.y, box.width, box.height]) {
        assert.ok(Math.abs(value - Math.round(value)) < 0.01 && Math.abs(value * r - Math.round(value * r)) < 0.01,
          "whole pixels" + at + ": " + JSON.stringify(box));
      }
      const room = await page.evaluate(() => ({ width: innerWidth, height: innerHeight }));
      assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= room.width && box.y + box.height <= room.height,
        "the whole plot in view" + at + ": " + JSON.stringify(box));
      // The width across, or the height the controls leave, or its box
      // (the figures beside it) across.
      const inside = await page.$eval("#screen-box", (element) => ({ width: element.clientWidth - 8, height: element.clientHeight - 8 }));
      const fills = box.width >= 0.85 * room.width || box.height >= 0.7 * room.height ||
        (box.width >= inside.width - 3 && box.width >= 0.6 * room.width);
      assert.ok(fills, "the plot fills its room" + at + ": " + JSON.stringify(box));
      const targets = await page.$$eval("#keys button, #keys input, #bar button, #bar .button", (all) => all
        .filter((element) => element.getClientRects().length > 0)
        .map((element) => [element.dataset.key || element.id || element.textContent, element.getBoundingClientRect().toJSON()]));
      assert.ok(targets.filter(([, rect]) => rect.width > 0).length >= 7, "the bar and the plot's keys" + at);
      for (const [name, rect] of targets) {
        assert.ok(rect.width >= 44 && rect.height >= 44, name + " is at least 44 x 44" + at + ": " + JSON.stringify(rect));
        if (["q", "p", "n"].includes(name)) {
          assert.ok(rect.left >= 0 && rect.top >= 0 && rect.right <= room.width && rect.bottom <= room.height, name + " in view" + at);
        }
      }
      assert.ok(await showsExport(page, examplePictures.wideband), "the canvas is the export's" + at);
      const shot = decodeRgbaPng(Buffer.from(await page.screenshot({ clip: box })));
      let blurred = 0, lit = 0;
      for (let i = 0; i < shot.rgba.length; i += 4) {
        const [red, green, blue] = [shot.rgba[i], shot.rgba[i + 1], shot.rgba[i + 2]];
        if (!(red === green && green === blue && (red === 0 || red === 255))) blurred++;
        if (red === 255) lit++;
      }
      assert.strictEqual(blurred, 0, "pixels neither black nor white" + at);
      assert.ok(lit > 1000, "the plot shows");
      await page.close();
    }
  });

  await check(browserName + ": several files picked at once are paged as the native displays page them", async () => {
    const page = await open();
    const names = ["lowpass2.dat", "lowpass1.dat", "linear.dat"].map((name) => path.join(examples, name));
    await (await page.$("#file")).uploadFile(...names);
    // In the order of their names.
    await until("the first file", () => showsExport(page, examplePictures.linear));
    assert.strictEqual(await title(page), "bodeplot - linear.dat (1 of 3)");
    assert.strictEqual(await text(page, "shown"), "linear.dat (1 of 3)");
    await page.keyboard.press("n");
    await until("the second", () => showsExport(page, examplePictures.lowpass1));
    await page.keyboard.press(" ");
    await until("the third", () => showsExport(page, examplePictures.lowpass2));
    await page.keyboard.press("PageUp");
    await until("the second again", () => showsExport(page, examplePictures.lowpass1));
    await page.keyboard.press("Backspace");
    await until("the first again", () => showsExport(page, examplePictures.linear));
    // A file picked during a plot joins the list after the shown one.
    await (await page.$("#file")).uploadFile(path.join(examples, "example.dat"));
    await until("the picked file", () => showsExport(page, examplePictures.example));
    assert.strictEqual(await title(page), "bodeplot - example.dat (2 of 4)");
    await page.keyboard.press("PageDown");
    await until("the list goes on", () => showsExport(page, examplePictures.lowpass1));
    assert.strictEqual(await text(page, "shown"), "lowpass1.dat (3 of 4)");
    // A name typed at the prompt finds a file of the pick by its own name.
    await page.keyboard.press("q");
    await until("the prompt", () => showsPicture(page, prompt.grey, prompt));
    await page.keyboard.type("LINEAR.DAT");
    await page.keyboard.press("Enter");
    await until("the typed file of the pick", () => showsExport(page, examplePictures.linear));
    await page.close();
  });

  await check(browserName + ": p at a report pages back to the file before it", async () => {
    const page = await open();
    const short = path.join(work, "m.dat");
    fs.writeFileSync(short, "3\r\n1,2,3\r\n");
    await (await page.$("#file")).uploadFile(path.join(examples, "linear.dat"), short);
    await until("the first file", () => showsExport(page, examplePictures.linear));
    await page.keyboard.press("n");
    await until("the report", async () => /Hit any key to return to system/.test(await text(page, "screen-live")));
    await new Promise((resolve) => setTimeout(resolve, 700));  // keys in the report's first half second are dropped
    await page.keyboard.press("p");
    await until("the first file again", () => showsExport(page, examplePictures.linear));
    assert.strictEqual(await title(page), "bodeplot - linear.dat (1 of 2)");
    await page.close();
  });

  await check(browserName + ": a dropped folder stands for its files; one that cannot be read is told, the others go on", async () => {
    const page = await open();
    const contents = Object.fromEntries(["lowpass1", "lowpass2", "example"].map((name) => [name, Array.from(fs.readFileSync(path.join(examples, name + ".dat")))]));
    await page.evaluate((contents) => {
      const file = (name, bytes) => ({ isFile: true, isDirectory: false, name,
        file: (resolve, reject) => (bytes ? resolve(new File([new Uint8Array(bytes)], name)) : reject(new DOMException("The file is gone", "NotFoundError"))) });
      const folder = { isFile: false, isDirectory: true, name: "run", createReader() {
        let given = false;
        // As a browser's reader: the entries in batches, then none.
        return { readEntries(resolve) {
          const batch = given ? [] : [file("b.dat", contents.lowpass2), file("c.dat", null), file("a.dat", contents.lowpass1),
            { isFile: false, isDirectory: true, name: "inner" }];
          given = true;
          setTimeout(() => resolve(batch), 0);
        } };
      } };
      const entries = [folder, file("z.dat", contents.example)];
      const transfer = { items: entries.map((entry) => ({ kind: "file", webkitGetAsEntry: () => entry })), files: [] };
      const drop = new Event("drop", { bubbles: true, cancelable: true });
      Object.defineProperty(drop, "dataTransfer", { value: transfer });
      document.getElementById("screen").dispatchEvent(drop);
    }, contents);
    await until("the folder's first file", () => showsExport(page, examplePictures.lowpass1));
    assert.strictEqual(await title(page), "bodeplot - a.dat (1 of 3)");
    assert.match(await text(page, "messages"), /c\.dat: cannot be read \(The file is gone\)/);
    await page.keyboard.press("n");
    await until("the folder's second file", () => showsExport(page, examplePictures.lowpass2));
    await page.keyboard.press("n");
    await until("the file dropped with the folder", () => showsExport(page, examplePictures.example));
    await page.close();
  });

  await check(browserName + ": a file named dev, tmp or proc is plotted", async () => {
    const page = await open();
    for (const name of ["dev", "tmp", "proc"]) {
      const folder = fs.mkdtempSync(path.join(work, "named-"));
      fs.copyFileSync(path.join(examples, "lowpass2.dat"), path.join(folder, name));
      await page.keyboard.press("q");
      await until("the prompt", () => showsPicture(page, prompt.grey, prompt));
      await (await page.$("#file")).uploadFile(path.join(folder, name));
      await until("the plot of " + name, () => showsExport(page, examplePictures.lowpass2));
      assert.strictEqual(await text(page, "shown"), name);
      assert.deepStrictEqual(await page.$$eval("#messages li", (items) => items.length), 0);
    }
    await page.close();
  });

  await check(browserName + ": ?file= links load published files as a list, and a failed load says why", async () => {
    for (const name of ["lowpass1.dat", "lowpass2.dat"]) fs.copyFileSync(path.join(examples, name), path.join(dataDir, name));
    // A list in the link's order; a malformed link is told in its turn and the others load.
    let page = await open("index.html?file=a%ZZ.dat&file=data/lowpass2.dat&file=" + encodeURIComponent(base + "data/lowpass1.dat"));
    await until("the first linked file", () => showsExport(page, examplePictures.lowpass2));
    assert.strictEqual(await title(page), "bodeplot - lowpass2.dat (1 of 2)");
    assert.match(await text(page, "messages"), /^a%ZZ\.dat: cannot be read \(a%ZZ\.dat is not a web address/);
    await page.keyboard.press("n");
    await until("the second linked file", () => showsExport(page, examplePictures.lowpass1));
    await page.close();
    page = await open("index.html?file=data/lowpass2.dat");
    await until("the one linked file", () => showsExport(page, examplePictures.lowpass2));
    assert.strictEqual(await text(page, "shown"), "lowpass2.dat");
    await page.close();
    page = await open("index.html?file=data/missing.dat");
    await until("the failure told", async () => /missing\.dat: 404/.test(await text(page, "messages")));
    assert.ok(await showsPicture(page, prompt.grey, prompt), "the prompt waits");
    await page.close();
  });

  if (browserName === "chromium") {
    await check(browserName + ": light and dark themes around a white-on-black screen", async () => {
      const page = await open();
      const background = () => page.evaluate(() => getComputedStyle(document.body).backgroundColor.match(/\d+/g).slice(0, 3).map(Number));
      await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: "light" }]);
      assert.ok((await background()).every((level) => level > 200));
      await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: "dark" }]);
      assert.ok((await background()).every((level) => level < 60));
      await tryExample(page);
      await page.close();
    });
  }

  await check(browserName + ": no file is missing (the icon, the manifest, the worker)", async () => {
    assert.deepStrictEqual(missing, []);
  });

  // Last: the server goes away.
  await check(browserName + ": once visited, the page opens again with no network", async () => {
    const page = await open();
    await until("the worker in charge", async () => {
      if (await page.evaluate(() => !!navigator.serviceWorker.controller)) return true;
      await page.reload();
      return false;
    }, 10000);
    // The worker keeps one copy of the page, whatever the query.
    for (const query of ["?file=data/lowpass1.dat", "?file=data/lowpass2.dat"]) {
      await page.goto(base + "index.html" + query);
      await until("the banner", () => page.evaluate(() => window.bodeplotTiming.banner !== null));
    }
    const kept = await page.evaluate(async () => (await (await caches.open("bodeplot-page")).keys()).map((request) => request.url));
    assert.deepStrictEqual(kept.filter((url) => url.includes("?")), []);
    server.closeAllConnections();
    await new Promise((resolve) => server.close(resolve));
    await page.reload();
    await until("the banner with no network", () => page.evaluate(() => window.bodeplotTiming && window.bodeplotTiming.banner !== null));
    await until("the prompt with no network", () => showsPicture(page, prompt.grey, prompt));
    await tryExample(page);
    if (browserName === "chromium") {
      // A link not kept, with the browser offline, says so.
      await page.setOfflineMode(true);
      await page.goto(base + "index.html?file=data/linear.dat");
      await until("the link told", async () => /linear\.dat: cannot be read \(the browser is offline\)/.test(await text(page, "messages")))
        .catch(async (error) => { throw new Error(error.message + ": " + (await text(page, "messages"))); });
    }
    await page.close();
  });
}

(async () => {
  const lowpass1 = path.join(examples, "lowpass1.dat"), lowpass2 = path.join(examples, "lowpass2.dat");
  const prompt = promptScreen();
  const broken = promptScreen("abc\\{Break}");
  const plot1 = exported(lowpass1), plot2 = exported(lowpass2);
  const probes = [[320, 100], [100, 60], [500, 150], [5, 5]];
  const readouts = await engineReadouts(lowpass1, probes);
  const dataDir = path.join(work, "published");
  fs.mkdirSync(dataDir);
  const server = await serve(pageDir, dataDir);
  const downloads = path.join(work, "downloads");
  fs.mkdirSync(downloads);
  const browser = browserName === "firefox" ? await firefox(downloads) : await chromium();
  async function downloadsTo(page) {
    if (browserName === "firefox") return;
    const session = await page.createCDPSession();
    await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
  }
  try {
    const page = await browser.newPage();
    await downloadsTo(page);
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
        // The readout alone on the page's line, read out once the pointer rests.
        const readout = readouts[i].replace(/^bodeplot( - )?/, "");
        assert.strictEqual(await page.$eval("#readout", (line) => line.textContent), readout);
        if (readout) await until("the readout read out", () => page.$eval("#said", (said, wanted) => said.textContent === wanted, readout));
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

    await check("\"Try an example\" at a report, at once, starts the examples", async () => {
      const short = path.join(work, "short.dat");
      const report = reportScreen("short.dat");
      await (await page.$("#file")).uploadFile(short);
      await until("the report", () => showsPicture(page, report.grey, report));
      await page.click("#example");
      const first = doubledRows(decodePng(exported(path.join(examples, "wideband.dat"))));
      await until("the first example", () => showsPicture(page, first));
      await page.keyboard.press("q");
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

    await check("the one-file page works from disk; index.html from disk says to open it", async () => {
      const single = await browser.newPage();
      await single.goto("file://" + path.resolve(pageDir, "bodeplot.html"));
      await until("the prompt screen", () => showsPicture(single, prompt.grey, prompt));
      assert.strictEqual(await single.$("#from-disk-note"), null, "the one-file page says nothing of it");
      await single.goto("file://" + path.resolve(pageDir, "index.html"));
      assert.match(await single.$eval("#from-disk-note", (note) => (note.hidden ? "" : note.textContent)), /Open\s+bodeplot\.html/);
      await single.close();
    });

    await page.close();
    await forEveryone({ browser, server, downloads, downloadsTo, dataDir, prompt });
  } finally {
    await browser.close();
    if (server.listening) server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
  const failed = results.filter(([, ok]) => !ok).length;
  console.log(`${browserName}: ${results.length - failed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
})().catch((error) => {
  console.log(error);
  process.exit(1);
});
