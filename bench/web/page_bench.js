// The web page's figures: the size of its files (raw and gzipped, the
// examples and the offline worker included), the time from opening the
// page to the banner, and from picking a 16383-point file (the input's
// change event) to its plot painted on the canvas, and from a zoom button
// pressed to the band's plot painted, in headless chromium and firefox-esr.
// Medians of several tries.
//   make web
//   NODE_PATH=build/web/node/node_modules node bench/web/page_bench.js build-web [TRIES] [chromium|firefox|both]
// puppeteer-core comes from the tests' npm install (build/web/node once the
// web tests have run, or `npm ci` in tests/web).
"use strict";
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const puppeteer = require("puppeteer-core");

const pageDir = path.resolve(process.argv[2] || "build-web");
const tries = Number(process.argv[3] || 15);
const browsers = (process.argv[4] || "both") === "both" ? ["chromium", "firefox"] : [process.argv[4]];
const work = fs.mkdtempSync(path.join(os.tmpdir(), "bodeplot-bench-"));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kb = (bytes) => (bytes / 1024).toFixed(1) + " KB";

function sizes() {
  // Every file of the page but the one-file page (its modules included).
  const page = fs.readdirSync(pageDir).filter((name) => name !== "bodeplot.html" && fs.statSync(path.join(pageDir, name)).isFile()).sort();
  let raw = 0, packed = 0;
  for (const name of page) {
    const bytes = fs.readFileSync(path.join(pageDir, name));
    const gz = zlib.gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    packed += gz;
    console.log(`  ${name.padEnd(20)} ${kb(bytes.length).padStart(10)} ${kb(gz).padStart(10)} gzipped`);
  }
  console.log(`  ${"the page".padEnd(20)} ${kb(raw).padStart(10)} ${kb(packed).padStart(10)} gzipped`);
  const single = fs.readFileSync(path.join(pageDir, "bodeplot.html"));
  console.log(`  ${"bodeplot.html".padEnd(20)} ${kb(single.length).padStart(10)} ${kb(zlib.gzipSync(single, { level: 9 }).length).padStart(10)} gzipped`);
}

// A smooth second-order response over four decades, 16383 points.
function bigFile() {
  const count = 16383, lines = [String(-count)];
  for (let i = 0; i < count; i++) {
    const f = 10 * Math.pow(1e4, i / (count - 1)), x = f / 1000;
    const re = 1 - x * x, im = x / 2;
    lines.push(`${f.toPrecision(6)}, ${(-10 * Math.log10(re * re + im * im)).toPrecision(5)}, ${((-Math.atan2(im, re) * 180) / Math.PI).toPrecision(5)}`);
  }
  const file = path.join(work, "big.dat");
  fs.writeFileSync(file, lines.join("\r\n") + "\r\n");
  return file;
}

function serve() {
  const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".svg": "image/svg+xml",
    ".webmanifest": "application/manifest+json" };
  const server = http.createServer((request, response) => {
    const name = path.join(pageDir, path.normalize(request.url.split("?")[0]));
    fs.readFile(name, (error, body) => {
      response.writeHead(error ? 404 : 200, { "Content-Type": types[path.extname(name)] || "application/octet-stream" });
      response.end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

function launch(name) {
  const userDataDir = fs.mkdtempSync(path.join(work, "profile-"));
  if (name === "firefox") {
    return puppeteer.launch({ browser: "firefox", executablePath: "/usr/bin/firefox-esr", headless: true, userDataDir });
  }
  const args = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--disable-quic"];
  if (process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: "/usr/lib/chromium/chromium", headless: true, args, userDataDir });
}

async function measure(name, file, server) {
  const browser = await launch(name);
  const url = "http://127.0.0.1:" + server.address().port + "/index.html";
  const banner = [], plot = [], singleBanner = [], zoom = [];
  for (let i = 0; i < tries; i++) {
    const page = await browser.newPage();
    await page.setCacheEnabled(false);
    await page.goto(url);
    await waitFor(page, "window.bodeplotTiming.banner !== null");
    banner.push(await page.evaluate(() => window.bodeplotTiming.banner));
    await (await page.$("#file")).uploadFile(file);
    await waitFor(page, "window.bodeplotTiming.pickToPlot !== null");
    plot.push(await page.evaluate(() => window.bodeplotTiming.pickToPlot));
    for (const button of ["#zoom-in", "#zoom-out"]) {
      await page.evaluate(() => (window.bodeplotTiming.zoomToPaint = null));
      await page.click(button);
      await waitFor(page, "window.bodeplotTiming.zoomToPaint !== null");
      zoom.push(await page.evaluate(() => window.bodeplotTiming.zoomToPaint));
    }
    await page.close();
    const single = await browser.newPage();
    await single.goto("file://" + path.join(pageDir, "bodeplot.html"));
    await waitFor(single, "window.bodeplotTiming.banner !== null");
    singleBanner.push(await single.evaluate(() => window.bodeplotTiming.banner));
    await single.close();
  }
  const line = (what, values) => console.log(`${name}: ${what}: median ${median(values).toFixed(1)} ms, ` +
    `range ${Math.min(...values).toFixed(1)}-${Math.max(...values).toFixed(1)} ms, ${tries} tries`);
  line("page to banner (no cache)", banner);
  line("bodeplot.html from disk to banner", singleBanner);
  line("16383-point file, pick to plot", plot);
  line("16383-point file, zoom button to the band's plot painted", zoom);
  await browser.close();
}

const waitFor = (page, what) => page.waitForFunction(what, { polling: 5, timeout: 10000 });

(async () => {
  console.log("sizes:");
  sizes();
  const file = bigFile();
  const server = await serve();
  for (const name of browsers) await measure(name, file, server);
  server.close();
  fs.rmSync(work, { recursive: true, force: true });
})();
