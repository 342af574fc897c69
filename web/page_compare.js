// "Compare with…": a reference measurement picked from the files, drawn
// over every plot ("overlay") or taken from it ("difference") as
// `bodeplot --compare=REF` and `--minus=REF` do. It stays while the files
// are paged, until it is dropped; the plot that shows is shown again at
// every change, and the figures follow it.
import { run, callWithStrings, wakeRun } from "./page_run.js";
import { report } from "./page_files.js";
import { focusScreen } from "./page_keys.js";

// Outside the files' folder, so that paging through a folder never shows it.
const folder = "/reference";
let shownName = null;
let controls = null;

function use() {
  return Number(controls.uses.find((radio) => radio.checked).value);
}
function showAgain() {
  run.program._pageShowAgain();
  wakeRun();
}
function told(name) {
  shownName = name;
  controls.drop.disabled = name === null;
  controls.name.textContent = name === null ? "" : (use() === 1 ? "minus " : "compared with ") + name;
}

async function picked() {
  const file = controls.input.files[0];
  controls.input.value = "";
  if (!file || !run.ready) return;
  const FS = run.program.FS;
  let path;
  try {
    const bytes = new Uint8Array(await file.arrayBuffer());
    try {
      FS.mkdir(folder);
    } catch (e) {
      // there already
    }
    for (const old of FS.readdir(folder)) if (old !== "." && old !== "..") FS.unlink(folder + "/" + old);
    path = folder + "/" + file.name;
    FS.writeFile(path, bytes);
  } catch (e) {
    report(file.name + ": cannot be read");
    return;
  }
  const message = run.program.UTF8ToString(callWithStrings("pageSetReference", [path, file.name], use()));
  if (message) {
    report(file.name + ": " + message);
    return;
  }
  told(file.name);
  showAgain();
}

export function startCompare(input, uses, drop, name) {
  controls = { input, uses: Array.from(uses), drop, name };
  input.addEventListener("change", () => {
    picked();
    focusScreen();
  });
  for (const radio of controls.uses) {
    radio.addEventListener("change", () => {
      if (shownName === null || !run.ready) return;
      run.program._pageReferenceUse(use());
      told(shownName);
      showAgain();
    });
  }
  drop.addEventListener("click", () => {
    if (!run.ready) return;
    run.program._pageReferenceUse(-1);
    told(null);
    showAgain();
    focusScreen();
  });
}
