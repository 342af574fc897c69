// Makes the one-file page from the page's files: every script put inline,
// the page's ES modules joined into one module script, the program's
// WebAssembly with them as base64, the icon as a data address, so that the
// page works opened from disk (file://), where a browser fetches nothing.
// It has no manifest (a page from disk cannot be installed), no preloads of
// the modules, and none of index.html's word on how to open the page from
// disk.
//   node single_file.js DIR      reads DIR/index.html, writes DIR/bodeplot.html
"use strict";
const fs = require("fs");
const path = require("path");

const dir = process.argv[2];
const html = fs.readFileSync(path.join(dir, "index.html"), "utf8");
const wasm = fs.readFileSync(path.join(dir, "bodeplot.wasm")).toString("base64");

function inline(code, name, type) {
  if (/<\/script/i.test(code)) throw new Error(name + " holds a script end tag");
  return "<script" + (type ? ' type="' + type + '"' : "") + ">\n" + code + "\n</script>";
}

// The modules `entry` imports, and theirs, each once and before those that
// import it, each in a function of its own that gives back its exports. A
// module imports as `import { a, b } from "./name.js";` on one line and
// exports declarations (`export function a`, `export const b`).
function joinModules(entry) {
  const done = new Map();
  const variable = (name) => "module_" + name.replace(/\W/g, "_");
  const parts = [];
  function add(name) {
    if (done.has(name)) {
      if (done.get(name) === false) throw new Error(name + " is imported in a cycle");
      return;
    }
    done.set(name, false);
    const exports = [];
    const lines = fs.readFileSync(path.join(dir, name), "utf8").split("\n").map((line) => {
      const imported = /^\s*import\s*\{([^}]*)\}\s*from\s*"\.\/([^"]+)";\s*$/.exec(line);
      if (imported) {
        add(imported[2]);
        return "const {" + imported[1] + "} = " + variable(imported[2]) + ";";
      }
      if (/^\s*import\b/.test(line)) throw new Error(name + ": an import of another form: " + line);
      const exported = /^export\s+(?:async\s+)?(?:function\*?|const|let|class)\s+([A-Za-z_$][\w$]*)/.exec(line);
      if (exported) {
        exports.push(exported[1]);
        return line.replace(/^export\s+/, "");
      }
      if (/^\s*export\b/.test(line)) throw new Error(name + ": an export of another form: " + line);
      return line;
    });
    parts.push("const " + variable(name) + " = (() => {\n" + lines.join("\n") + "\nreturn { " + exports.join(", ") + " };\n})();");
    done.set(name, true);
  }
  add(entry);
  return parts.join("\n");
}

let count = 0;
const icon = "data:image/svg+xml;base64," + fs.readFileSync(path.join(dir, "icon.svg")).toString("base64");
const single = html
  .replace(/<link rel="manifest"[^>]*>\n/, "")
  .replace(/(<link rel="modulepreload"[^>]*>\n?)+/g, "")
  .replace(/<p id="from-disk-note"[\s\S]*?<\/p>\n/, "")
  .replace(/<script id="from-disk">[\s\S]*?<\/script>\n/, "")
  .replace('href="icon.svg"', 'href="' + icon + '"')
  .replace(/<script( type="module")? src="([^"]+)"><\/script>/g, (tag, module, src) => {
    count++;
    if (module) return inline(joinModules(src), src, "module");
    let code = fs.readFileSync(path.join(dir, src), "utf8");
    if (src === "bodeplot.js") code = 'var bodeplotWasm = "' + wasm + '";\n' + code;
    return inline(code, src);
  });
if (count === 0) throw new Error("index.html names no script");
fs.writeFileSync(path.join(dir, "bodeplot.html"), single);
