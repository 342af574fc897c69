// The program's run as every part of the page sees it: the module, whether
// its runtime is up, where the run waits, and the calls into it.
export const run = {
  program: null, // the module (the settings object, from the first paint on)
  ready: false, // its runtime is up and the run has started
  place: "prompt", // where the run waits: "prompt", "plot" or "report"
  page: null, // the page's side of the display (Module.page), which holds `wake`
};

// The places in the order the program numbers them.
export const places = ["prompt", "plot", "report"];

const placeListeners = [];
// `listener(place)` whenever the run comes to wait somewhere else.
export function onPlace(listener) {
  placeListeners.push(listener);
}
export function placeCame(number) {
  const place = places[number] || "prompt";
  if (place === run.place) return;
  run.place = place;
  for (const listener of placeListeners) listener(place);
}

// Resumes the run where it waits, for a key or a file handed in.
export function wakeRun() {
  if (run.page && run.page.wake) run.page.wake();
}

// Calls one of the program's functions with strings for arguments. Not
// through ccall, which under Asyncify answers a call made while the run is
// suspended with a promise.
export function callWithStrings(name, strings, ...rest) {
  const program = run.program;
  const pointers = strings.map((text) => {
    const size = program.lengthBytesUTF8(text) + 1;
    const pointer = program._malloc(size);
    program.stringToUTF8(text, pointer, size);
    return pointer;
  });
  try {
    return program["_" + name](...pointers, ...rest);
  } finally {
    pointers.forEach((pointer) => program._free(pointer));
  }
}

// `count` 32-bit words the program gives at `pointer`, copied.
export function programWords(pointer, count) {
  return Array.from(run.program.HEAP32.subarray(pointer >> 2, (pointer >> 2) + count));
}

// The screen's colours as CSS colours, from the program: black, the text's
// grey and the plot's white.
let colours = null;
export function screenColours() {
  if (!colours) {
    colours = programWords(run.program._pageColours(), 3).map((word) => {
      const [red, green, blue] = [word & 255, (word >>> 8) & 255, (word >>> 16) & 255];
      return "rgb(" + red + ", " + green + ", " + blue + ")";
    });
  }
  return colours;
}
