// What the page says in words: the canvas's name follows the screen (the
// prompt line, or the plot), its description holds the whole text screen,
// and lines that come new are read out; the file shown, named once as it
// comes ("Shown"), or said to have failed; the readout, on the page as it
// changes and read out once the pointer rests on a point.
import { run, onPlace } from "./page_run.js";

const restMs = 300;
let canvas, screenText, screenLive, shownLine, readoutLine, said;
let shownName = "";
let textLines = [];
let readoutTimer = null;

function describeScreen() {
  if (run.place === "plot") {
    canvas.setAttribute("aria-label", "Bode plot" + (shownName ? " of " + shownName : "") +
      ": amplitude solid, phase dashed, against frequency. Touch or point at it to read a value; q ends the plot.");
    screenText.textContent = "";
    return;
  }
  const lines = textLines.filter((line) => line.trim() !== "");
  canvas.setAttribute("aria-label", lines.length ? lines[lines.length - 1].trim() : "bodeplot screen");
  screenText.textContent = lines.join("\n");
}

// The text screen's rows as the program gives them, the cursor on `cursorRow`.
export function screenTextCame(text, cursorRow) {
  const lines = text.split("\n").slice(0, 25);
  // What came new outside the line being typed.
  const before = new Set(textLines.map((line) => line.trim()));
  // The line being typed on is read out when it comes, not at each key.
  const typing = (i) => i === cursorRow - 1 && (textLines[i] || "").trim() !== "";
  const fresh = lines.filter((line, i) => !typing(i) && line.trim() !== "" && !before.has(line.trim()));
  textLines = lines;
  if (fresh.length) screenLive.textContent = fresh.map((line) => line.trim()).join("\n");
  describeScreen();
}

function say(text) {
  said.textContent = text;
}

// The file whose run begins, as the program names it ("" when none).
export function showName(name) {
  if (name && name !== shownName) say("Shown: " + name);
  shownName = name;
  shownLine.textContent = name || "none yet";
  describeScreen();
}

// The readout alone ("" off the plot), as the title holds it.
export function readoutCame(readout) {
  readoutLine.textContent = readout;
  clearTimeout(readoutTimer);
  if (readout) readoutTimer = setTimeout(() => say(readout), restMs);
}

export function startSpeech(elements) {
  ({ canvas, screenText, screenLive, shownLine, readoutLine, said } = elements);
  onPlace((place) => {
    // A report of the file named: it did not show.
    if (place === "report" && shownName) {
      shownLine.textContent = shownName + " (failed: see the screen)";
      say(shownName + " failed");
    } else if (place !== "report") {
      shownLine.textContent = shownName || "none yet";
    }
    if (place !== "plot") readoutCame("");
    describeScreen();
  });
}
