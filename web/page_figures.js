// The figures of the plot beside it, once the plot is painted: the data of
// `bodeplot --info=json` from the program, as a table of label and figure
// (a copy of it pastes as two columns).
import { run } from "./page_run.js";

let figuresText = null, noFigures = "";
let timer = null;

// A figure to at most 7 significant digits, as the plot's numbers go.
const number = (value) => (value === null || value === undefined ? "none" : String(Number(value.toPrecision(7))));
const at = (point, unit) => number(point.value) + " " + unit + " at " + number(point.frequency);

// The rows for the figures `f` (as --info=json has them).
export function figureRows(f) {
  const rows = [["points", f.points + ", " + (f.axis === "log" ? "logarithmic" : "linear") + " frequency axis"]];
  if (f.frequency) rows.push(["frequency", number(f.frequency.low) + " to " + number(f.frequency.high)]);
  if (f.amplitude) rows.push(["amplitude", "least " + at(f.amplitude.low, "dB") + ", greatest " + at(f.amplitude.high, "dB")]);
  if (f.phase) rows.push(["phase", "least " + at(f.phase.low, "deg") + ", greatest " + at(f.phase.high, "deg")]);
  if (f.first_amplitude !== null) rows.push(["first point", number(f.first_amplitude) + " dB"]);
  if (f.peak) rows.push(["peak", number(f.peak.amplitude) + " dB at " + number(f.peak.frequency) + ", " + number(f.peak.rise) + " dB above the first point"]);
  if (f.cutoff) {
    rows.push(["-3 dB below peak", number(f.cutoff.below)]);
    rows.push(["-3 dB above peak", number(f.cutoff.above)]);
  }
  for (const g of f.gain_crossovers) {
    rows.push(["gain crossover", "f " + number(g.frequency) + "  phase " + number(g.phase) + " deg  phase margin " +
      number(g.phase_margin) + " deg  delay margin " + number(g.delay_margin) + " s"]);
  }
  if (f.gain_crossovers.length === 0) rows.push(["gain crossovers", "none"]);
  for (const p of f.phase_crossovers) {
    rows.push(["phase crossover", "f " + number(p.frequency) + "  phase " + number(p.phase) + " deg  amplitude " +
      number(p.amplitude) + " dB  gain margin " + number(p.gain_margin) + " dB"]);
  }
  if (f.phase_crossovers.length === 0) rows.push(["phase crossovers", "none"]);
  const margin = (label, m, unit) => rows.push([label, m ? number(m.value) + " " + unit + " at " + number(m.frequency) : "none"]);
  margin("gain margin", f.gain_margin, "dB");
  margin("phase margin", f.phase_margin, "deg");
  margin("delay margin", f.delay_margin, "s");
  if (f.deviation) {
    const d = f.deviation;
    rows.push(["minus", d.minus]);
    rows.push(["peak deviation", number(d.peak.amplitude) + " dB at " + number(d.peak.frequency)]);
    rows.push(["phase deviation", number(d.phase_peak.phase) + " deg at " + number(d.phase_peak.frequency)]);
    for (const c of d.crossings) {
      rows.push([(c.level > 0 ? "+" : "") + c.level + " dB crossed", c.frequencies.length ? c.frequencies.map(number).join(", ") : "none"]);
    }
  }
  return rows;
}

function showTable(f) {
  const table = document.createElement("table");
  table.createCaption().textContent = f.file;
  for (const [label, figure] of figureRows(f)) {
    const row = table.insertRow();
    const head = document.createElement("th");
    head.scope = "row";
    head.textContent = label;
    row.appendChild(head);
    row.insertCell().textContent = figure;
  }
  figuresText.replaceChildren(table);
}

// The plot shows, or not.
export function showFigures(plotShown) {
  clearTimeout(timer);
  if (!plotShown) {
    figuresText.textContent = noFigures;
    return;
  }
  timer = setTimeout(() => {
    if (run.place !== "plot" || !run.ready) return;
    const text = run.program.UTF8ToString(run.program._pageFiguresJson());
    if (text) showTable(JSON.parse(text));
    else figuresText.textContent = noFigures;
  }, 0);
}

export function startFigures(element) {
  figuresText = element;
  noFigures = element.textContent;
}
