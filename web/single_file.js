// Makes the one-file page from the page's files: every script put inline,
// the program's WebAssembly with them as base64, the icon as a data
// address, so that the page works opened from disk (file://), where a
// browser fetches nothing. It has no manifest: a page from disk cannot be
// installed.
//   node single_file.js DIR      reads DIR/index.html, writes DIR/bodeplot.html
"use strict";
const fs = require("fs");
const path = require("path");

const dir = process.argv[2];
const html = fs.readFileSync(path.join(dir, "index.html"), "utf8");
const wasm = fs.readFileSync(path.join(dir, "bodeplot.wasm")).toString("base64");

function inline(code, name) {
  if (/<\/script/i.test(code)) throw new Error(name + " holds a script end tag");
  return "<script>\n" + code + "\n</script>";
}

let count = 0;
const icon = "data:image/svg+xml;base64," + fs.readFileSync(path.join(dir, "icon.svg")).toString("base64");
const single = html
  .replace(/<link rel="manifest"[^>]*>\n/, "")
  .replace('href="icon.svg"', 'href="' + icon + '"')
  .replace(/<script src="([^"]+)"><\/script>/g, (tag, src) => {
  count++;
  let code = fs.readFileSync(path.join(dir, src), "utf8");
  if (src === "bodeplot.js") code = 'var bodeplotWasm = "' + wasm + '";\n' + code;
  return inline(code, src);
});
if (count === 0) throw new Error("index.html names no script");
fs.writeFileSync(path.join(dir, "bodeplot.html"), single);
