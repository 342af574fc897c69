// The page around the program: the canvas it paints and its fit, the keys
// (only those the run uses where it stands; the rest stay the browser's),
// the touch keys, the files picked, dropped, linked or tried as examples,
// the readout on the page and in the title, the text of the screen for
// screen readers, and the saved picture.
(function () {
  "use strict";

  const width = 640, height = 400; // the screen, every row twice
  const $ = (id) => document.getElementById(id);
  const canvas = $("screen");
  const screenBox = $("screen-box");
  const context = canvas.getContext("2d", { alpha: false });
  const picture = context.createImageData(width, height);
  const saveButton = $("save");
  const fileInput = $("file");
  const shownLine = $("shown");
  const readoutLine = $("readout");
  const messages = $("messages");
  const screenText = $("screen-text");
  const screenLive = $("screen-live");
  const timing = (window.bodeplotTiming = { banner: null, pickToPlot: null });
  let program = null; // the module
  let ready = false; // its runtime is up and the run has started
  let plotShown = false;
  let pickedAt = null;
  let waitingDrops = [];

  // ---- the fit: the screen as large as its box allows, in whole device
  // pixels at any pixel ratio. At a whole scale (640s x 400s device pixels)
  // the canvas itself shows, every pixel s x 2s device pixels. Between the
  // whole scales and below them a second canvas of the very size in device
  // pixels shows the screen painted by the kit's fit: every screen pixel at
  // least once from 640 x 200 up, and below 640 wide whole character cells
  // shrunk alike, so that text stays text. The exact canvas stays in place
  // above it, unseen, for the pointer and the focus. Either lies on whole
  // device pixels, so no row blurs.
  //
  // Browsers lay pages out in fractions of a CSS pixel (Chromium in 1/64,
  // Firefox in 1/60): a size or place is kept exactly only where it is a
  // whole number of those. So sizes and places go in steps of `step` device
  // pixels, the fewest that are a whole number of both at this ratio.
  function deviceStep(ratio) {
    for (let k = 1; k <= 64; k++) {
      const whole = (units) => Math.abs((k * units) / ratio - Math.round((k * units) / ratio)) < 1e-6;
      if (whole(64) && whole(60)) return k;
    }
    return 1;
  }
  const view = document.createElement("canvas");
  view.id = "view";
  view.setAttribute("aria-hidden", "true");
  screenBox.insertBefore(view, canvas);
  const viewContext = view.getContext("2d", { alpha: false });
  let fitted = null; // { width, height, picture } while the view shows
  function fitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const step = deviceStep(ratio);
    const down = (value) => Math.floor(value / step) * step;
    const box = screenBox.getBoundingClientRect();
    // The whole steps inside the box, from the first on or after its corner.
    const boxLeft = Math.ceil((box.left * ratio - 1e-6) / step) * step;
    const boxTop = Math.ceil((box.top * ratio - 1e-6) / step) * step;
    const roomWidth = down(Math.floor(box.right * ratio + 1e-6) - boxLeft);
    const roomHeight = down(Math.floor(box.bottom * ratio + 1e-6) - boxTop);
    if (roomWidth < step || roomHeight < step) return;
    let w = Math.min(roomWidth, Math.floor((roomHeight * width) / height));
    const scale = Math.floor(w / width);
    // A whole scale where it fits with little to spare keeps every pixel the same size.
    if (scale >= 1 && w - scale * width < width / 8) w = scale * width;
    w = Math.max(step, down(w));
    const h = Math.max(step, Math.min(roomHeight, Math.round((w * height) / width / step) * step));
    // The corner on a whole step, centred in the box.
    const left = boxLeft + down((roomWidth - w) / 2);
    const top = boxTop + down((roomHeight - h) / 2);
    for (const shown of [canvas, view]) {
      shown.style.width = w / ratio + "px";
      shown.style.height = h / ratio + "px";
      shown.style.left = left / ratio - box.left + "px";
      shown.style.top = top / ratio - box.top + "px";
    }
    const whole = w % width === 0 && h === (w / width) * height;
    fitted = whole ? null : { width: w, height: h, picture: null };
    document.body.classList.toggle("fitted", !whole);
    if (fitted) {
      view.width = w;
      view.height = h;
      if (ready) paintView();
    }
  }
  new ResizeObserver(fitCanvas).observe(screenBox);
  window.addEventListener("resize", fitCanvas);
  // A change of the pixel ratio alone (zoom, another monitor) resizes nothing.
  (function watchRatio() {
    matchMedia("(resolution: " + (window.devicePixelRatio || 1) + "dppx)").addEventListener(
      "change", () => { fitCanvas(); watchRatio(); }, { once: true });
  })();
  fitCanvas();

  // ---- painting. The text cursor blinks twice a second, shown at once
  // when it moves.
  const blink = { timer: null, on: false, bar: null };
  function drawCursor() {
    context.putImageData(picture, 0, 0);
    if (blink.on && blink.bar) {
      context.fillStyle = "#aaaaaa";
      context.fillRect(blink.bar[0], blink.bar[1], blink.bar[2], blink.bar[3]);
    }
    if (fitted && fitted.picture) drawViewCursor();
  }
  // The view's pixels from the kit, and the cursor's bar on them: the view
  // pixels whose screen pixels lie in the bar.
  function paintView() {
    if (!fitted || !program || !ready) return;
    const pixels = program._pageFitted(fitted.width, fitted.height);
    const image = viewContext.createImageData(fitted.width, fitted.height);
    image.data.set(program.HEAPU8.subarray(pixels, pixels + fitted.width * fitted.height * 4));
    fitted.picture = image;
    drawViewCursor();
  }
  function drawViewCursor() {
    viewContext.putImageData(fitted.picture, 0, 0);
    if (!blink.on || !blink.bar) return;
    const sx = fitted.width / width, sy = fitted.height / height;
    const [x, y, w, h] = blink.bar;
    const x0 = Math.floor(x * sx), y0 = Math.floor(y * sy);
    viewContext.fillStyle = "#aaaaaa";
    viewContext.fillRect(x0, y0, Math.max(1, Math.floor((x + w) * sx) - x0), Math.max(1, Math.floor((y + h) * sy) - y0));
  }
  function stopBlink() {
    if (blink.timer !== null) clearInterval(blink.timer);
    blink.timer = null;
    blink.on = false;
  }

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

  // ---- what the screen says, as text: the canvas's name follows the
  // screen (the prompt line, or the plot), its description holds the whole
  // text screen, and lines that come new are read out.
  let shownName = "";
  let textLines = [];
  function describeScreen() {
    if (plotShown) {
      canvas.setAttribute("aria-label", "Bode plot" + (shownName ? " of " + shownName : "") +
        ": amplitude solid, phase dashed, against frequency. Touch or point at it to read a value; q ends the plot.");
      screenText.textContent = "";
      return;
    }
    const lines = textLines.filter((line) => line.trim() !== "");
    canvas.setAttribute("aria-label", lines.length ? lines[lines.length - 1].trim() : "bodeplot screen");
    screenText.textContent = lines.join("\n");
  }
  function screenTextCame(text, cursorRow) {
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

  function showName(name) {
    shownName = name;
    shownLine.textContent = name || "none yet";
    describeScreen();
  }

  // The title as the program sets it; the page's own line holds the same
  // readout whole (a tab cuts it short), without the program's name.
  function titleCame(text) {
    document.title = text;
    const rest = text.replace(/^bodeplot( - )?/, "");
    readoutLine.textContent = rest;
  }

  // The figures of the plot, beside it, once the plot is painted.
  const figuresText = $("figures-text");
  const noFigures = figuresText.textContent;
  let figuresTimer = null;
  // The text as `bodeplot --info` prints it, as a table of label and figure
  // (a copy of it pastes as two columns).
  function showFigureTable(text) {
    const lines = text.replace(/\n$/, "").split("\n");
    const table = document.createElement("table");
    const caption = table.createCaption();
    caption.textContent = lines.shift();
    for (const line of lines) {
      const row = table.insertRow();
      const fixed = line.length > 22 && line[21] === " ";
      const label = fixed ? line.slice(2, 22).trim() : line.trim().split(/\s{2,}/)[0];
      const figure = fixed ? line.slice(22) : line.trim().slice(label.length).trim();
      const head = document.createElement("th");
      head.scope = "row";
      head.textContent = label;
      row.appendChild(head);
      row.insertCell().textContent = figure;
    }
    figuresText.replaceChildren(table);
  }
  function showFigures() {
    clearTimeout(figuresTimer);
    if (!plotShown) {
      figuresText.textContent = noFigures;
      return;
    }
    figuresTimer = setTimeout(() => {
      if (!plotShown || !ready) return;
      const text = program.UTF8ToString(program._pageFigures());
      if (text) showFigureTable(text);
      else figuresText.textContent = noFigures;
    }, 0);
  }

  const page = {
    wake: null,
    paint(pixels, graphics, barX, barY, barWidth, barHeight) {
      picture.data.set(program.HEAPU8.subarray(pixels, pixels + width * height * 4));
      if (fitted) fitted.picture = null;
      stopBlink();
      if (!graphics) {
        blink.bar = [barX, barY, barWidth, barHeight];
        blink.on = true;
        blink.timer = setInterval(() => {
          blink.on = !blink.on;
          drawCursor();
        }, 500);
      }
      if (fitted && ready) paintView();
      drawCursor();
      const now = performance.now();
      if (timing.banner === null) timing.banner = now;
      if (graphics && pickedAt !== null) {
        timing.pickToPlot = now - pickedAt;
        pickedAt = null;
      }
    },
    title: titleCame,
    bell,
    plotShown(shown) {
      plotShown = !!shown;
      saveButton.disabled = !shown;
      document.body.classList.toggle("plot", plotShown);
      showFigures();
      describeScreen();
    },
    text: screenTextCame,
    shown: showName,
  };

  function wake() {
    if (page.wake) page.wake();
  }

  // Calls one of the program's functions with strings for arguments. Not
  // through ccall, which under Asyncify answers a call made while the run
  // is suspended with a promise.
  function callWithStrings(name, strings, ...rest) {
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

  // ---- keys. They go to the screen while it has the focus, or nothing
  // has (focus starts on the screen); only those the run uses where it
  // stands are taken from the browser.
  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else if (screenBox.requestFullscreen) screenBox.requestFullscreen().catch(() => {});
  }
  function pressKey(key, code, modifiers) {
    if (!ready) return 0;
    const taken = callWithStrings("pageKeyDown", [key, code], modifiers);
    if (taken === 1) wake();
    return taken;
  }
  function keysGoToScreen() {
    const focused = document.activeElement;
    return focused === canvas || focused === null || focused === document.body || focused === screenBox;
  }
  window.addEventListener(
    "keydown",
    (event) => {
      if (!ready || event.isComposing || event.defaultPrevented || !keysGoToScreen()) return;
      const modifiers = (event.ctrlKey ? 1 : 0) | (event.shiftKey ? 2 : 0) | (event.altKey ? 4 : 0);
      // The system's own key (Windows, Command) with anything is the browser's.
      if (event.metaKey) return;
      const taken = pressKey(event.key, event.code, modifiers);
      if (taken === 2) {
        if (event.key === "Enter") {
          event.preventDefault();
          toggleFullScreen();
        }
        return; // F11: the browser's own full screen
      }
      if (taken === 1) {
        event.preventDefault();
        event.stopPropagation();
        return;
      }
      // In the plot the arrow keys walk the readout along it, a pixel a
      // press (eight with Shift): the page's own, the run never sees them.
      if (plotShown && (event.key === "ArrowLeft" || event.key === "ArrowRight") && !event.ctrlKey && !event.altKey) {
        event.preventDefault();
        const step = (event.shiftKey ? 8 : 1) * (event.key === "ArrowLeft" ? -1 : 1);
        pointed.x = Math.min(639, Math.max(0, pointed.x + step));
        program._pagePoint(pointed.x, pointed.y, 1);
      }
    },
    true
  );
  screenBox.addEventListener("focusin", () => screenBox.classList.add("focused"));
  screenBox.addEventListener("focusout", () => screenBox.classList.remove("focused"));

  // A button pressed with a pointer gives the keys back to the screen; one
  // pressed from the keyboard keeps the focus where the user is.
  function backToScreen(event) {
    if (event.detail > 0) canvas.focus({ preventScroll: true });
  }

  // ---- the readout: the point under the pointer, or under a finger on
  // the plot (touched or dragged along), in the title and on the page.
  const pointed = { x: 320, y: 100 }; // where the pointer or the arrow keys were last
  function pointAt(event) {
    if (!ready) return;
    const box = canvas.getBoundingClientRect();
    const x = Math.floor(((event.clientX - box.left) * 640) / box.width);
    const y = Math.floor(((event.clientY - box.top) * 200) / box.height);
    const on = x >= 0 && x < 640 && y >= 0 && y < 200;
    if (on) Object.assign(pointed, { x, y });
    program._pagePoint(x, y, on ? 1 : 0);
  }
  canvas.addEventListener("pointerdown", (event) => {
    if (event.pointerType !== "mouse") {
      canvas.setPointerCapture(event.pointerId);
      event.preventDefault();
    }
    canvas.focus({ preventScroll: true });
    pointAt(event);
  });
  canvas.addEventListener("pointermove", pointAt);
  // A finger lifted leaves its readout to be read; the mouse leaving ends it.
  canvas.addEventListener("pointerleave", (event) => {
    if (event.pointerType === "mouse" && ready) program._pagePoint(0, 0, 0);
  });
  canvas.addEventListener("contextmenu", (event) => {
    if (plotShown) event.preventDefault();
  });

  // ---- files. Every file put on the drive lives under C:\FILES (the
  // working directory), so that any name works, even one the file system
  // keeps at its root (dev, tmp). One file goes there by its name and is
  // handed over alone; several files, or a folder, go into a folder of
  // their own there that stands for them, as a folder named on the command
  // line does. A file that cannot be read is told on the page; the others
  // go on.
  const filesRoot = "/files";
  let batchCount = 0;
  function report(text) {
    const item = document.createElement("li");
    item.textContent = text;
    messages.appendChild(item);
    while (messages.children.length > 6) messages.firstChild.remove();
  }
  function clearReports() {
    messages.textContent = "";
  }

  function removeTree(path) {
    const FS = program.FS;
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
      program.FS.lookupPath(path, { follow: false });
      return true;
    } catch (e) {
      return false;
    }
  }

  // `batch`: { folder: NAME or null, files: [{ name, bytes }] }, the bytes
  // read already (failures told before).
  function putOnDrive(batch) {
    const FS = program.FS;
    let handOver = null, dir = filesRoot;
    if (batch.folder === null && batch.files.length === 1) {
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
        const path = dir + "/" + file.name;
        if (exists(path) && FS.isDir(FS.lookupPath(path).node.mode)) removeTree(path);
        FS.writeFile(path, file.bytes);
        written++;
      } catch (e) {
        report(file.name + ": cannot be put on the drive");
      }
    }
    if (written === 0) return;
    // A report names no file: the page does, from the start.
    if (batch.folder === null && batch.files.length === 1) showName(handOver);
    callWithStrings("pageDrop", [handOver === "-" ? "./-" : handOver]);
    wake();
  }

  // Reads the files of a batch, each on its own: [{ name, read() }].
  async function readBatch(folder, entries) {
    const results = await Promise.allSettled(entries.map((entry) => entry.read()));
    const files = [];
    results.forEach((result, i) => {
      if (result.status === "fulfilled") files.push({ name: entries[i].name, bytes: new Uint8Array(result.value) });
      else report(entries[i].name + ": cannot be read (" + reasonOf(result.reason) + ")");
    });
    if (files.length === 0) return;
    if (!ready) waitingDrops.push({ folder, files });
    else putOnDrive({ folder, files });
  }
  function reasonOf(error) {
    if (!error) return "unknown reason";
    return error.message || error.name || String(error);
  }

  function fileEntries(files) {
    return Array.from(files).map((file) => ({ name: file.name, read: () => file.arrayBuffer() }));
  }

  fileInput.addEventListener("change", () => {
    pickedAt = performance.now();
    clearReports();
    const files = fileEntries(fileInput.files);
    fileInput.value = "";
    if (files.length) readBatch(null, files);
  });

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
        files.push({ name: entry.name, read: () => new Promise((resolve, reject) => entry.file(resolve, reject)).then((f) => f.arrayBuffer()) });
        continue;
      }
      folder = entries.length === 1 ? entry.name : null;
      try {
        const inside = await readAllEntries(entry.createReader());
        for (const child of inside) {
          if (!child.isFile) continue;
          files.push({ name: child.name, read: () => new Promise((resolve, reject) => child.file(resolve, reject)).then((f) => f.arrayBuffer()) });
        }
        if (!inside.some((child) => child.isFile)) report(entry.name + ": the folder holds no file");
      } catch (error) {
        report(entry.name + ": the folder cannot be read (" + reasonOf(error) + ")");
      }
    }
    if (files.length) readBatch(folder, files);
  }
  document.addEventListener("dragover", (event) => {
    event.preventDefault();
    document.body.classList.add("dropping");
  });
  document.addEventListener("dragleave", () => document.body.classList.remove("dropping"));
  document.addEventListener("drop", (event) => {
    event.preventDefault();
    document.body.classList.remove("dropping");
    pickedAt = performance.now();
    clearReports();
    dropped(event.dataTransfer).catch((error) => report("The drop cannot be read (" + reasonOf(error) + ")"));
  });

  // The project's examples, shipped with the page, as a list to page through.
  $("example").addEventListener("click", (event) => {
    backToScreen(event);
    clearReports();
    const examples = window.bodeplotExamples || [];
    const encoder = new TextEncoder();
    const files = examples.map((example) => ({ name: example.name, read: async () => encoder.encode(example.text).buffer }));
    if (files.length) readBatch("examples", files);
  });

  // index.html?file=URL (several make a list): loaded as if picked.
  function linkedFiles() {
    const urls = new URLSearchParams(location.search).getAll("file").filter((url) => url !== "");
    if (urls.length === 0) return;
    const entries = urls.map((url) => {
      let target = null;
      try { target = new URL(url, location.href); } catch (e) { /* told below */ }
      const last = target ? decodeURIComponent(target.pathname.split("/").pop() || "") : "";
      return {
        name: last || "linked.dat",
        read: async () => {
          if (!target) throw new Error("not a web address: " + url);
          let response;
          try {
            response = await fetch(target, { mode: "cors", credentials: "same-origin" });
          } catch (error) {
            throw new Error(url + " cannot be fetched: network error, or its server does not allow it (CORS)");
          }
          if (!response.ok) throw new Error(url + ": " + response.status + " " + response.statusText);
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
    pickedAt = performance.now();
    readBatch(entries.length === 1 ? null : "linked", entries);
  }

  // ---- the shown plot as `bodeplot -o` writes it.
  saveButton.addEventListener("click", (event) => {
    backToScreen(event);
    if (!ready) return;
    const bits = program._pagePlotBits();
    if (!bits) return;
    const png = bodeplotPng.encodeOneBitPng(pako, program.HEAPU8.subarray(bits, bits + 80 * 200), 640, 200, 80, [255, 255, 255], 2);
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([png], { type: "image/png" }));
    link.download = program.UTF8ToString(program._pagePlotName());
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  });

  $("full").addEventListener("click", (event) => {
    toggleFullScreen();
    canvas.focus({ preventScroll: true });
  });
  document.addEventListener("fullscreenchange", fitCanvas);

  // ---- the touch keys, and a line to type a name on (the system keyboard).
  const keyCodes = { Enter: "Enter", q: "KeyQ", n: "KeyN", p: "KeyP" };
  for (const button of document.querySelectorAll("#keys button[data-key]")) {
    button.addEventListener("click", (event) => {
      backToScreen(event);
      pressKey(button.dataset.key, keyCodes[button.dataset.key] || "", 0);
    });
  }
  const typed = $("typed");
  typed.addEventListener("beforeinput", (event) => {
    if (!ready) return;
    event.preventDefault();
    if (event.inputType === "deleteContentBackward") pressKey("Backspace", "Backspace", 0);
    else if (event.inputType === "insertLineBreak" || event.inputType === "insertParagraph") pressKey("Enter", "Enter", 0);
    else if (typeof event.data === "string") for (const c of event.data) pressKey(c, "", 0);
  });
  typed.addEventListener("keydown", (event) => {
    // Keys that type nothing (Enter, Backspace on an empty line, the cursor keys).
    if (!ready || event.isComposing) return;
    if (["Enter", "Backspace", "Escape", "ArrowLeft", "ArrowRight", "Home", "End", "Delete"].includes(event.key)) {
      event.preventDefault();
      pressKey(event.key, event.code, (event.ctrlKey ? 1 : 0) | (event.shiftKey ? 2 : 0) | (event.altKey ? 4 : 0));
    }
  });

  function fromBase64(text) {
    const bytes = atob(text);
    const binary = new Uint8Array(bytes.length);
    for (let i = 0; i < bytes.length; i++) binary[i] = bytes.charCodeAt(i);
    return binary;
  }

  // ---- installable and offline: the worker keeps the page's files.
  if ("serviceWorker" in navigator && (location.protocol === "https:" || location.protocol === "http:")) {
    navigator.serviceWorker.register("service-worker.js").catch(() => {});
  }

  const settings = {
    page,
    printErr: (text) => console.error(text),
    // The one-file page carries its program inside.
    wasmBinary: typeof bodeplotWasm === "string" ? fromBase64(bodeplotWasm) : undefined,
    preRun: [
      (module) => {
        module.FS.mkdir(filesRoot);
        module.FS.chdir(filesRoot);
      },
    ],
  };
  // The module is the settings object itself, from the first paint on
  // (which comes while it starts).
  program = settings;
  canvas.focus({ preventScroll: true });
  linkedFiles();
  createBodeplot(settings).then(() => {
    ready = true;
    if (fitted) paintView();
    const drops = waitingDrops;
    waitingDrops = [];
    for (const batch of drops) putOnDrive(batch);
  });
})();
