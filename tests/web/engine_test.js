// The engine in WebAssembly against the native program, in Node: for every
// example, fuzz seed, case of scripts/snapshots.sh and a few hundred random
// files (the same ones each time), the plot drawn for `-o` must give the
// export's very PNG bytes (written by the page's encoder) or its message,
// and a whole run on typed keys the headless display's screenshot and text
// dump.
//   node engine_test.js BODEPLOT_EXE SOURCE_DIR CHECK_JS [RANDOM_FILES]
"use strict";
const { execFile, execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");

const [exe, sourceDir, checkJs] = process.argv.slice(2, 5).map((p) => path.resolve(p));
const randomCount = Number(process.argv[5] || 600);
const pako = require(fs.existsSync("/usr/share/nodejs/pako") ? "/usr/share/nodejs/pako" : "pako");
const { encodeOneBitPng } = require(path.join(sourceDir, "web/png.js"));

const work = fs.mkdtempSync(path.join(os.tmpdir(), "bodeplot-engine-"));
const data = path.join(work, "data");
fs.mkdirSync(data);
if (process.env.BODEPLOT_KEEP) console.log("work: " + work);

// ---- the files

const files = []; // names in `data`
function addFile(name, bytes) {
  fs.writeFileSync(path.join(data, name), bytes);
  files.push(name);
}
for (const [dir, prefix] of [["examples", ""], ["tests/fuzz/seeds", "seed-"]]) {
  for (const name of fs.readdirSync(path.join(sourceDir, dir)).sort()) {
    if (dir === "examples" && !name.endsWith(".dat")) continue;
    addFile(prefix + name, fs.readFileSync(path.join(sourceDir, dir, name)));
  }
}
// The typed cases of scripts/snapshots.sh.
addFile("zero.dat", "0\r\n");
addFile("short.dat", "3\r\n1,2,3\r\n");
addFile("logzero.dat", "-2\r\n0,1,2\r\n10,1,2\r\n");
addFile("big.dat", "2\r\n1,1e39,3\r\n2,2,2\r\n");
addFile("span.dat", "2\r\n5,1,3\r\n5,2,2\r\n");

// Random files from a fixed seed: mostly well-formed responses whose
// values range over the single format's whole span (where scaling and the
// number form work hardest), some of them damaged.
let seed = 0x2545f491;
function random() {
  seed ^= seed << 13;
  seed ^= seed >>> 17;
  seed ^= seed << 5;
  return (seed >>> 0) / 4294967296;
}
const below = (n) => Math.floor(random() * n);
const choose = (list) => list[below(list.length)];

// A value of any size the single format holds, now and then beyond it.
function wildNumber() {
  const kind = below(10);
  if (kind === 0) return String(below(2000) - 1000);
  if (kind === 1) return choose(["0", "-0", ".5", "-.007975218351930379", "1E-30", "-1E-30", "3.4E38", "1.2E-38"]);
  const exponent = kind < 5 ? below(9) - 4 : below(84) - 45;
  const mantissa = (random() * (exponent >= 38 ? 3.5 : 10)).toPrecision(1 + below(17));
  const value = (random() < 0.3 ? "-" : "") + mantissa + "E" + exponent;
  return random() < 0.2 ? value.toLowerCase() : value;
}

// A value near `around` written with up to 20 digits, some with a leading
// period only.
function longNumber(around) {
  const text = (around * (1 + (random() - 0.5) * 1e-3)).toPrecision(1 + below(20));
  return random() < 0.3 ? text.replace(/^(-?)0\./, "$1.") : text;
}

// A response as a measurement gives it (kind "smooth"), with long numbers
// ("digits"), with values of every size ("wild"), or with a nearly flat
// amplitude ("flat", where the scaling's span is tiny).
function randomFile() {
  const kind = choose(["smooth", "smooth", "digits", "digits", "wild", "flat"]);
  const points = choose([1, 2, 3, 5, 10, 50, 200, 1 + below(400)]);
  const logarithmic = random() < 0.5;
  const lines = [String(logarithmic ? -points : points)];
  let f = Math.pow(10, below(8) - 2) * (0.5 + random());
  const step = random() < 0.3 ? Math.pow(10, random() * 3) : 1 + random();
  const level = Math.pow(10, below(12) - 6) * (random() < 0.5 ? -1 : 1);
  for (let i = 0; i < points; i++) {
    f = logarithmic ? f * step : f + step;
    let item;
    if (kind === "wild") item = [wildNumber(), wildNumber(), wildNumber()];
    else if (kind === "digits") item = [longNumber(f), longNumber(level * (1 + i)), longNumber(-level * i)];
    else if (kind === "flat") item = [f.toPrecision(7), choose(["0", "-1E-30", "1E-30", (level * 1e-7).toPrecision(3)]),
      (random() * 10).toFixed(below(8))];
    else item = [f.toPrecision(1 + below(9)), (random() * 200 - 100).toPrecision(1 + below(9)),
      (random() * 720 - 360).toPrecision(1 + below(9))];
    lines.push(item.join(choose([",", ", ", " ,"])));
  }
  let text = lines.join("\r\n") + "\r\n";
  const damage = below(12);
  if (damage === 0) text = text.slice(0, below(text.length)); // cut short
  if (damage === 1) text = text.replace(/\r\n/g, "\n"); // bare line feeds
  if (damage === 2) {
    const at = below(text.length);
    text = text.slice(0, at) + choose(["x", ",", "\r\n", "\x1a", "--", "E", " "]) + text.slice(at);
  }
  return text;
}
for (let i = 0; i < randomCount; i++) addFile("random" + String(i).padStart(3, "0") + ".dat", randomFile());

// Typed entries (errors and editing included), as scripts/snapshots.sh has them.
const scripts = files.map((name) => ["file-" + name, name + "\\r"]).concat([
  ["missing", "nosuch.dat\\r"],
  ["badname", "a*b.dat\\r"],
  ["redo", "a,b\\r"],
  ["break", "abc\\{Break}"],
  ["editing", "abcdef\\{Left}\\{Left}\\{Ins}XY\\{Home}\\{Del}\\{End}\\b\\t!\\{CtrlLeft}\\e"],
  ["quoted", '"exam,ple.dat"\\r'],
  ["typed-case", "LOWPASS1.DAT\\r"],
  ["prompt", ""],
]);

// ---- the native program

function nativeExports() {
  const out = path.join(work, "export");
  fs.mkdirSync(out);
  let stderr = "";
  try {
    execFileSync(exe, ["-o", out + "/", ...files], { cwd: data, stdio: ["ignore", "ignore", "pipe"] });
  } catch (error) {
    stderr = String(error.stderr);
  }
  const messages = new Map();
  for (const line of stderr.split("\n")) {
    const match = /^bodeplot: ([^:]+): (.*)$/.exec(line);
    if (match) messages.set(match[1], match[2]);
  }
  return { out, messages };
}

function nativeRun([name, keys]) {
  const shot = path.join(work, "runs", name + ".png"), dump = path.join(work, "runs", name + ".txt");
  const args = ["--display=headless", "--keys=" + keys, "--screenshot=" + shot, "--text-dump=" + dump];
  return new Promise((resolve, reject) =>
    execFile(exe, args, { cwd: data }, (error) => (error ? reject(error) : resolve({ shot, dump })))
  );
}

async function nativeRuns() {
  fs.mkdirSync(path.join(work, "runs"));
  const results = new Array(scripts.length);
  let next = 0;
  const worker = async () => {
    while (next < scripts.length) {
      const i = next++;
      results[i] = await nativeRun(scripts[i]);
    }
  };
  await Promise.all(Array.from({ length: os.cpus().length }, worker));
  return results;
}

// ---- the comparison

(async () => {
  const check = await require(checkJs)({ wasmBinary: fs.readFileSync(checkJs.replace(/\.js$/, ".wasm")) });
  for (const name of files) check.FS.writeFile("/" + name, fs.readFileSync(path.join(data, name)));
  const bits = () => check.HEAPU8.subarray(check._checkBits(), check._checkBits() + 80 * 200);
  const text = () => check.UTF8ToString(check._checkText());
  const failures = [];
  let passed = 0;
  const compare = (what, same, detail) => {
    if (same) passed++;
    else failures.push(what + (detail ? ": " + detail : ""));
  };

  const { out, messages } = nativeExports();
  let drawn = 0;
  for (const name of files) {
    const ok = check.ccall("checkExport", "number", ["string"], [name]);
    const picture = path.join(out, name.replace(/\.[^.]*$/, "") + ".png");
    if (ok) {
      drawn++;
      const png = Buffer.from(encodeOneBitPng(pako, bits(), 640, 200, 80, [255, 255, 255], 2));
      const native = fs.existsSync(picture) ? fs.readFileSync(picture) : null;
      compare("export " + name, native !== null && png.equals(native), native ? "other bytes" : messages.get(name));
    } else {
      if (process.env.BODEPLOT_SHOW_MESSAGES) console.log(name, text());
      compare("export " + name, messages.get(name) === text(), `"${text()}" against "${messages.get(name)}"`);
    }
  }

  const runs = await nativeRuns();
  scripts.forEach(([name, keys], i) => {
    check.ccall("checkRun", "number", ["string"], [keys]);
    const grey = check._checkGraphics() ? [255, 255, 255] : [170, 170, 170];
    const png = Buffer.from(encodeOneBitPng(pako, bits(), 640, 200, 80, grey, 1));
    compare("screenshot " + name, png.equals(fs.readFileSync(runs[i].shot)));
    compare("text dump " + name, text() === fs.readFileSync(runs[i].dump, "latin1"));
  });

  if (!process.env.BODEPLOT_KEEP) fs.rmSync(work, { recursive: true, force: true });
  console.log(`${files.length} files (${drawn} plotted, ${files.length - drawn} refused), ${scripts.length} runs`);
  for (const failure of failures.slice(0, 40)) console.log("FAIL " + failure);
  console.log(`${passed} passed, ${failures.length} failed`);
  process.exit(failures.length === 0 ? 0 : 1);
})().catch((error) => {
  console.log(error);
  process.exit(1);
});
