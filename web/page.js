// The page around the program: the canvas it paints, the keys, the files
// picked or dropped, the readout in the title and the saved picture.
(function () {
  "use strict";

  const width = 640, height = 400; // the screen, every row twice
  const canvas = document.getElementById("screen");
  const context = canvas.getContext("2d", { alpha: false });
  const picture = context.createImageData(width, height);
  const saveButton = document.getElementById("save");
  const fileInput = document.getElementById("file");
  const timing = (window.bodeplotTiming = { banner: null, pickToPlot: null });
  let program = null; // the module
  let ready = false; // its runtime is up and the run has started
  let pickedAt = null;
  let waitingPicks = [];

  // Whole steps only, in the device's own pixels, so that every screen
  // pixel is the same number of device pixels.
  function fitCanvas() {
    const box = canvas.parentElement.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    const step = Math.max(1, Math.floor(Math.min((box.width * ratio) / width, (box.height * ratio) / height)));
    canvas.style.width = (width * step) / ratio + "px";
    canvas.style.height = (height * step) / ratio + "px";
  }
  window.addEventListener("resize", fitCanvas);
  fitCanvas();

  // The text cursor blinks twice a second, shown at once when it moves.
  const blink = { timer: null, on: false, bar: null };
  function drawCursor() {
    context.putImageData(picture, 0, 0);
    if (blink.on && blink.bar) {
      context.fillStyle = "#aaaaaa";
      context.fillRect(blink.bar[0], blink.bar[1], blink.bar[2], blink.bar[3]);
    }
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

  const page = {
    wake: null,
    paint(pixels, graphics, barX, barY, barWidth, barHeight) {
      picture.data.set(program.HEAPU8.subarray(pixels, pixels + width * height * 4));
      stopBlink();
      if (!graphics) {
        blink.bar = [barX, barY, barWidth, barHeight];
        blink.on = true;
        blink.timer = setInterval(() => {
          blink.on = !blink.on;
          drawCursor();
        }, 500);
      }
      drawCursor();
      const now = performance.now();
      if (timing.banner === null) timing.banner = now;
      if (graphics && pickedAt !== null) {
        timing.pickToPlot = now - pickedAt;
        pickedAt = null;
      }
    },
    title(text) {
      document.title = text;
    },
    bell,
    plotShown(shown) {
      saveButton.disabled = !shown;
    },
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

  window.addEventListener(
    "keydown",
    (event) => {
      if (!ready || event.isComposing) return;
      const modifiers = (event.ctrlKey ? 1 : 0) | (event.shiftKey ? 2 : 0) | (event.altKey ? 4 : 0);
      const taken = callWithStrings("pageKeyDown", [event.key, event.code], modifiers);
      if (taken === 2) {
        if (event.key === "Enter") {
          event.preventDefault();
          if (document.fullscreenElement) document.exitFullscreen();
          else document.documentElement.requestFullscreen().catch(() => {});
        }
        return; // F11: the browser's own full screen
      }
      if (taken === 1) {
        event.preventDefault();
        event.stopPropagation();
        wake();
      }
    },
    true
  );

  function pointAt(event) {
    if (!ready) return;
    const box = canvas.getBoundingClientRect();
    const x = Math.floor(((event.clientX - box.left) * 640) / box.width);
    const y = Math.floor(((event.clientY - box.top) * 200) / box.height);
    const on = x >= 0 && x < 640 && y >= 0 && y < 200;
    program._pagePoint(x, y, on ? 1 : 0);
  }
  canvas.addEventListener("mousemove", pointAt);
  canvas.addEventListener("mouseleave", () => ready && program._pagePoint(0, 0, 0));

  // Picked files go onto the drive, under its root, where a typed name
  // finds them too; the first of them answers the next run's prompt, and
  // the run in progress ends for it.
  async function pick(files) {
    const list = Array.from(files);
    if (list.length === 0) return;
    const contents = await Promise.all(list.map((file) => file.arrayBuffer()));
    if (!ready) {
      waitingPicks.push(list);
      return;
    }
    let first = null;
    list.forEach((file, i) => {
      try {
        program.FS.writeFile("/" + file.name, new Uint8Array(contents[i]));
        if (first === null) first = file.name;
      } catch (e) {
        console.error("bodeplot: " + file.name + ": cannot be put on the drive");
      }
    });
    if (first === null) return;
    callWithStrings("pagePick", [first]);
    wake();
  }
  fileInput.addEventListener("change", () => {
    pickedAt = performance.now();
    pick(fileInput.files).finally(() => {
      fileInput.value = "";
    });
  });
  document.addEventListener("dragover", (event) => {
    event.preventDefault();
    document.body.classList.add("dropping");
  });
  document.addEventListener("dragleave", () => document.body.classList.remove("dropping"));
  document.addEventListener("drop", (event) => {
    event.preventDefault();
    document.body.classList.remove("dropping");
    pickedAt = performance.now();
    pick(event.dataTransfer.files);
  });

  // The shown plot as `bodeplot -o` writes it.
  saveButton.addEventListener("click", () => {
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

  function fromBase64(text) {
    const bytes = atob(text);
    const binary = new Uint8Array(bytes.length);
    for (let i = 0; i < bytes.length; i++) binary[i] = bytes.charCodeAt(i);
    return binary;
  }

  const settings = {
    page,
    printErr: (text) => console.error(text),
    // The one-file page carries its program inside.
    wasmBinary: typeof bodeplotWasm === "string" ? fromBase64(bodeplotWasm) : undefined,
  };
  // The module is the settings object itself, from the first paint on
  // (which comes while it starts).
  program = settings;
  createBodeplot(settings).then(() => {
    ready = true;
    const picks = waitingPicks;
    waitingPicks = [];
    for (const list of picks) pick(list);
  });
})();
