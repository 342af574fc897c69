// Makes examples.js, the project's example data files for the page's "Try
// an example", each file's bytes kept exactly (as Latin-1 text).
//   node make_examples.js OUT FILE...
"use strict";
const fs = require("fs");
const path = require("path");

const [out, ...files] = process.argv.slice(2);
const examples = files
  .map((file) => ({ name: path.basename(file), text: fs.readFileSync(file).toString("latin1") }))
  .sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
fs.writeFileSync(out, "// The example data files, shipped with the page.\nvar bodeplotExamples = " +
  JSON.stringify(examples) + ";\n");
