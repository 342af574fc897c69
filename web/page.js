// The page around the program: it starts the program on the canvas and
// hands the parts of the page what the program tells (page_fit.js the
// screen, page_keys.js the keys and the touch keys, page_files.js the
// files, page_speech.js the words, page_figures.js the figures,
// page_offline.js the worker, page_zoom.js the zoom, page_compare.js the
// reference), and saves the shown plot as a picture.
import { run, placeCame, programWords } from "./page_run.js";
import { startScreen } from "./page_fit.js";
import { startKeys, focusScreen } from "./page_keys.js";
import { startFiles, filesStarted, pictureShown, filesFolder } from "./page_files.js";
import { startSpeech, screenTextCame, showName, readoutCame } from "./page_speech.js";
import { startFigures, showFigures } from "./page_figures.js";
import { startOffline } from "./page_offline.js";
import { startZoom } from "./page_zoom.js";
import { startCompare } from "./page_compare.js";

const $ = (id) => document.getElementById(id);
const canvas = $("screen");
const screenBox = $("screen-box");
const saveButton = $("save");
const timing = (window.bodeplotTiming = window.bodeplotTiming || { banner: null, pickToPlot: null });

const screen = startScreen(canvas, screenBox);

let audio = null;
let bellFreeAt = 0;
function bell() {
  try {
    audio = audio || new AudioContext();
    const now = audio.currentTime;
    // At most one beep waits behind the one that sounds.
    if (bellFreeAt - now > 0.15) return;
    const start = Math.max(now, bellFreeAt);
    const tone = audio.createOscillator();
    const level = audio.createGain();
    tone.type = "square";
    tone.frequency.value = 800;
    level.gain.value = 0.18;
    tone.connect(level).connect(audio.destination);
    tone.start(start);
    tone.stop(start + 0.15);
    bellFreeAt = start + 0.15;
  } catch (e) {
    // no sound here: the bell is silent
  }
}

function toggleFullScreen() {
  if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
  else if (screenBox.requestFullscreen) screenBox.requestFullscreen().catch(() => {});
}

// The display's side on the page (web/web_display.cpp calls it).
const page = {
  wake: null,
  paint(pixels, graphics, barX, barY, barWidth, barHeight) {
    screen.paint(pixels, graphics, [barX, barY, barWidth, barHeight]);
    if (timing.banner === null) timing.banner = performance.now();
    if (graphics && timing.zoomAt !== null && timing.zoomAt !== undefined) {
      timing.zoomToPaint = performance.now() - timing.zoomAt;
      timing.zoomAt = null;
    }
    if (graphics) pictureShown();
  },
  title(text, readout) {
    document.title = text;
    readoutCame(readout);
  },
  bell,
  plotShown(shown) {
    saveButton.disabled = !shown;
    document.body.classList.toggle("plot", !!shown);
    showFigures(!!shown);
  },
  place: placeCame,
  text: screenTextCame,
  shown: showName,
};
run.page = page;

startSpeech({ canvas, screenText: $("screen-text"), screenLive: $("screen-live"), shownLine: $("shown"),
  readoutLine: $("readout"), said: $("said") });
startFigures($("figures-text"));
startKeys(canvas, screenBox, toggleFullScreen);
startZoom(canvas);

// The shown plot as `bodeplot -o` writes it, in the form the program gives.
saveButton.addEventListener("click", (event) => {
  if (event.detail > 0) focusScreen();
  if (!run.ready) return;
  const bits = run.program._pagePlotBits();
  if (!bits) return;
  const [red, green, blue, across, down] = programWords(run.program._pageSavedForm(), 5);
  if (across !== 1) return;
  const png = bodeplotPng.encodeOneBitPng(pako, run.program.HEAPU8.subarray(bits, bits + 80 * 200), 640, 200, 80,
    [red, green, blue], down);
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([png], { type: "image/png" }));
  link.download = run.program.UTF8ToString(run.program._pagePlotName());
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
});

$("full").addEventListener("click", () => {
  toggleFullScreen();
  focusScreen();
});

function fromBase64(text) {
  const bytes = atob(text);
  const binary = new Uint8Array(bytes.length);
  for (let i = 0; i < bytes.length; i++) binary[i] = bytes.charCodeAt(i);
  return binary;
}

startOffline();
const settings = {
  page,
  printErr: (text) => console.error(text),
  // The one-file page carries its program inside.
  wasmBinary: typeof bodeplotWasm === "string" ? fromBase64(bodeplotWasm) : undefined,
  preRun: [
    (module) => {
      module.FS.mkdir(filesFolder);
      module.FS.chdir(filesFolder);
    },
  ],
};
// The module is the settings object itself, from the first paint on
// (which comes while it starts).
run.program = settings;
focusScreen();
startFiles($("file"), $("example"), $("messages"));
startCompare($("compare-file"), document.getElementsByName("compare-use"), $("compare-drop"), $("compare-name"));
createBodeplot(settings).then(() => {
  run.ready = true;
  screen.started();
  filesStarted();
});
