// Makes examples.js, the project's example data files for the page's "Try
// an example", each file's bytes kept exactly (as Latin-1 text). The first
// file named comes first (the one the page opens on: both its curves show),
// the others after it in the order of their names.
//   node make_examples.js OUT FIRST FILE...
"use strict";
const fs = require("fs");
const path = require("path");

const [out, first, ...files] = process.argv.slice(2);
const read = (file) => ({ name: path.basename(file), text: fs.readFileSync(file).toString("latin1") });
const rest = files
  .filter((file) => path.resolve(file) !== path.resolve(first))
  .map(read)
  .sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
fs.writeFileSync(out, "// The example data files, shipped with the page.\nvar bodeplotExamples = " +
  JSON.stringify([read(first), ...rest]) + ";\n");
