// Copies the page's own script without its comment lines and blank lines:
// the page is fetched, its comments are for the sources.
//   node strip_comments.js IN OUT
"use strict";
const fs = require("fs");

const [input, output] = process.argv.slice(2);
const kept = fs.readFileSync(input, "utf8").split("\n").filter((line) => !/^\s*(\/\/.*)?$/.test(line));
fs.writeFileSync(output, kept.join("\n") + "\n");
