// Makes the one-file page from the page's files: every script put inline,
// the program's WebAssembly with them as base64, so that the page works
// opened from disk (file://), where a browser fetches nothing.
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
const single = html.replace(/<script src="([^"]+)"><\/script>/g, (tag, src) => {
  count++;
  let code = fs.readFileSync(path.join(dir, src), "utf8");
  if (src === "bodeplot.js") code = 'var bodeplotWasm = "' + wasm + '";\n' + code;
  return inline(code, src);
});
if (count === 0) throw new Error("index.html names no script");
fs.writeFileSync(path.join(dir, "bodeplot.html"), single);
