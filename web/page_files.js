// Files: picked, dropped, linked (?file=) or tried as examples. Every file
// put on the drive lives under C:\FILES (the working directory), so that
// any name works, even one the file system keeps at its root (dev, tmp).
// One file goes there by its name and is handed over alone; several files,
// or a folder, go into a folder of their own there that stands for them,
// as a folder named on the command line does, and each of them by its name
// beside it too, so that a name typed at the prompt finds it as it finds a
// file picked alone. A file that cannot be read is told on the page in its
// turn; the others go on.
import { run, callWithStrings, wakeRun, onPlace } from "./page_run.js";
import { focusScreen } from "./page_keys.js";
import { showName } from "./page_speech.js";
import { offline } from "./page_offline.js";

const filesRoot = "/files";
const reportPauseMs = 600;
let reportSince = null; // when the report that shows came
let batchCount = 0;
let waitingDrops = [];
let messages = null;
const timing = (window.bodeplotTiming = window.bodeplotTiming || { banner: null, pickToPlot: null });
// When the last file was picked, until its plot shows.
export const picked = { at: null };

export function report(text) {
  const item = document.createElement("li");
  item.textContent = text;
  messages.appendChild(item);
  while (messages.children.length > 6) messages.firstChild.remove();
}
function clearReports() {
  messages.textContent = "";
}

function removeTree(path) {
  const FS = run.program.FS;
  const node = FS.lookupPath(path, { follow: false }).node;
  if (!FS.isDir(node.mode)) {
    FS.unlink(path);
    return;
  }
  for (const name of FS.readdir(path)) if (name !== "." && name !== "..") removeTree(path + "/" + name);
  FS.rmdir(path);
}
function exists(path) {
  try {
    run.program.FS.lookupPath(path, { follow: false });
    return true;
  } catch (e) {
    return false;
  }
}
// `bytes` at `path`, in the place of a folder of that name.
function writeFile(path, bytes) {
  const FS = run.program.FS;
  if (exists(path) && FS.isDir(FS.lookupPath(path).node.mode)) removeTree(path);
  FS.writeFile(path, bytes);
}

// `batch`: { folder: NAME or null, files: [{ name, bytes }], list }, the
// bytes read already (failures told before). A list (links, the examples)
// goes into the prompt's folder and replaces what shows, in its order; any
// other batch answers the prompt or joins the files shown after the one
// shown.
function putOnDrive(batch) {
  const FS = run.program.FS;
  // A report drops the keys typed in its first half second, the end of
  // its run with them: a list waits for that to pass.
  const reportWait = reportSince === null ? 0 : reportSince + reportPauseMs - performance.now();
  if (batch.list && reportWait > 0) {
    setTimeout(() => putOnDrive(batch), reportWait);
    return;
  }
  if (batch.list) {
    let first = true;
    for (const file of batch.files) {
      try {
        writeFile(filesRoot + "/" + file.name, file.bytes);
      } catch (e) {
        report(file.name + ": cannot be put on the drive");
        continue;
      }
      callWithStrings("pageListFile", [file.name === "-" ? "./-" : file.name], first ? 1 : 0);
      first = false;
    }
    if (first) return;
    run.program._pageStartList();
    wakeRun();
    return;
  }
  const alone = batch.folder === null && batch.files.length === 1;
  let handOver = null, dir = filesRoot;
  if (alone) {
    handOver = batch.files[0].name;
  } else {
    let name = batch.folder;
    if (name === null) {
      do name = "picked-" + ++batchCount; while (exists(filesRoot + "/" + name));
    }
    dir = filesRoot + "/" + name;
    handOver = name;
    try {
      // A folder dropped again takes the place of its copy.
      if (exists(dir)) removeTree(dir);
      FS.mkdir(dir);
    } catch (e) {
      report(name + ": the folder cannot be put on the drive");
      return;
    }
  }
  let written = 0;
  for (const file of batch.files) {
    try {
      writeFile(dir + "/" + file.name, file.bytes);
      written++;
    } catch (e) {
      report(file.name + ": cannot be put on the drive");
      continue;
    }
    // The copy a typed name finds; its folder's name has the place of a file.
    if (!alone && file.name.toLowerCase() !== handOver.toLowerCase()) {
      try {
        writeFile(filesRoot + "/" + file.name, file.bytes);
      } catch (e) {
        // found in its folder only
      }
    }
  }
  if (written === 0) return;
  // A report names no file: the page does, from the start.
  if (alone) showName(handOver);
  callWithStrings("pageDrop", [handOver === "-" ? "./-" : handOver]);
  wakeRun();
}

function reasonOf(error) {
  if (!error) return "unknown reason";
  return error.message || error.name || String(error);
}

// Reads the files of a batch, each on its own, [{ name, read() }], and puts
// those read on the drive, in the order given: each one that fails is told
// in its turn, and the list goes on without it.
async function readBatch(folder, entries, list = false) {
  const results = await Promise.allSettled(entries.map((entry) => entry.read()));
  const files = [];
  results.forEach((result, i) => {
    if (result.status === "fulfilled") files.push({ name: entries[i].name, bytes: new Uint8Array(result.value) });
    else report(entries[i].name + ": cannot be read (" + reasonOf(result.reason) + ")");
  });
  if (files.length === 0) return;
  const batch = { folder, files, list };
  if (!run.ready) waitingDrops.push(batch);
  else putOnDrive(batch);
  focusScreen();
}

function fileEntries(files) {
  return Array.from(files).map((file) => ({ name: file.name, read: () => file.arrayBuffer() }));
}
const entryFile = (entry) => ({ name: entry.name,
  read: () => new Promise((resolve, reject) => entry.file(resolve, reject)).then((file) => file.arrayBuffer()) });

// A dropped folder stands for the files directly in it; several things
// dropped together make one list.
function readAllEntries(reader) {
  return new Promise((resolve, reject) => {
    const all = [];
    const more = () => reader.readEntries((some) => {
      if (some.length === 0) resolve(all);
      else { all.push(...some); more(); }
    }, reject);
    more();
  });
}
async function dropped(transfer) {
  const items = Array.from(transfer.items || []).filter((item) => item.kind === "file");
  const entries = items.map((item) => (item.webkitGetAsEntry ? item.webkitGetAsEntry() : null));
  const plainFiles = Array.from(transfer.files || []);
  if (entries.length === 0 || entries.some((entry) => entry === null)) {
    if (plainFiles.length) readBatch(null, fileEntries(plainFiles));
    return;
  }
  const files = [];
  let folder = null;
  for (const entry of entries) {
    if (entry.isFile) {
      files.push(entryFile(entry));
      continue;
    }
    folder = entries.length === 1 ? entry.name : null;
    try {
      const inside = await readAllEntries(entry.createReader());
      for (const child of inside) if (child.isFile) files.push(entryFile(child));
      if (!inside.some((child) => child.isFile)) report(entry.name + ": the folder holds no file");
    } catch (error) {
      report(entry.name + ": the folder cannot be read (" + reasonOf(error) + ")");
    }
  }
  if (files.length) readBatch(folder, files);
}

// index.html?file=URL (several make a list, in the link's order): loaded as
// if picked. A link that is no address, or cannot be fetched, is told in
// its turn.
function linkedFiles() {
  const links = [];
  for (const part of location.search.replace(/^\?/, "").split("&")) {
    const equals = part.indexOf("=");
    const key = equals < 0 ? part : part.slice(0, equals);
    if (key !== "file" || equals < 0) continue;
    const raw = part.slice(equals + 1).replace(/\+/g, " ");
    let url = null;
    try {
      url = decodeURIComponent(raw);
    } catch (e) {
      // told in its turn
    }
    if (url !== "") links.push({ raw, url });
  }
  if (links.length === 0) return;
  const entries = links.map(({ raw, url }) => {
    let target = null;
    try {
      if (url !== null) target = new URL(url, location.href);
    } catch (e) {
      // told below
    }
    // A malformed link is named as it is written.
    let last = url === null ? raw.split("/").pop() : "";
    if (target) {
      last = target.pathname.split("/").pop() || "";
      try {
        last = decodeURIComponent(last);
      } catch (e) {
        // its name as the address has it
      }
    }
    const shown = url === null ? raw : url;
    return {
      name: last || "linked.dat",
      read: async () => {
        if (url === null) throw new Error(shown + " is not a web address: a % without two hex digits after it");
        if (!target || !/^https?:$/.test(target.protocol)) throw new Error(shown + " is not a web address");
        let response;
        try {
          response = await fetch(target, { mode: "cors", credentials: "same-origin" });
        } catch (error) {
          throw new Error(offline() ? "the browser is offline" :
            shown + " cannot be fetched: network error, or its server does not allow it (CORS)");
        }
        if (response.headers.get("X-Offline") === "1") throw new Error("the browser is offline");
        if (!response.ok) throw new Error(shown + ": " + response.status + " " + response.statusText);
        return response.arrayBuffer();
      },
    };
  });
  // Names that clash in one list get a number.
  const seen = new Map();
  for (const entry of entries) {
    const count = (seen.get(entry.name.toLowerCase()) || 0) + 1;
    seen.set(entry.name.toLowerCase(), count);
    if (count > 1) entry.name = entry.name.replace(/(\.[^.]*)?$/, "-" + count + "$1");
  }
  picked.at = performance.now();
  readBatch(null, entries, true);
}

export function startFiles(fileInput, exampleButton, messageList) {
  messages = messageList;
  onPlace((place) => {
    reportSince = place === "report" ? performance.now() : null;
  });
  fileInput.addEventListener("change", () => {
    picked.at = performance.now();
    clearReports();
    const files = fileEntries(fileInput.files);
    fileInput.value = "";
    if (files.length) readBatch(null, files);
  });
  document.addEventListener("dragover", (event) => {
    event.preventDefault();
    document.body.classList.add("dropping");
  });
  document.addEventListener("dragleave", () => document.body.classList.remove("dropping"));
  document.addEventListener("drop", (event) => {
    event.preventDefault();
    document.body.classList.remove("dropping");
    picked.at = performance.now();
    clearReports();
    dropped(event.dataTransfer).catch((error) => report("The drop cannot be read (" + reasonOf(error) + ")"));
  });
  // The project's examples, shipped with the page: a list of their own to
  // page through, in the place of what shows.
  exampleButton.addEventListener("click", () => {
    clearReports();
    const encoder = new TextEncoder();
    const files = (window.bodeplotExamples || []).map((example) => ({ name: example.name, read: async () => encoder.encode(example.text).buffer }));
    if (files.length) readBatch(null, files, true);
    focusScreen();
  });
  linkedFiles();
}

// The module is up: the files that came before it go on the drive.
export function filesStarted() {
  const batches = waitingDrops;
  waitingDrops = [];
  for (const batch of batches) putOnDrive(batch);
}

export function pictureShown() {
  if (picked.at === null) return;
  timing.pickToPlot = performance.now() - picked.at;
  picked.at = null;
}

export const filesFolder = filesRoot;
