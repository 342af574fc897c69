// Zooming into a band of the plot: the mouse (a drag with the left button,
// its columns inverted while under way; the wheel about the pointer;
// Shift+wheel or a horizontal wheel to pan; a right-click or a double-click
// for the whole file), touch (a pinch to zoom about its middle, two fingers
// dragged to pan, a double tap for the whole file; one finger stays the
// readout) and the buttons beside the plot's keys. Each gesture is one call
// into the program, which names the band and draws it as any plot.
import { run, wakeRun } from "./page_run.js";
import { addTouchKey } from "./page_keys.js";

// The kinds of the program's pageGesture.
const wheel = 0, pan = 1, whole = 2, dragBegin = 3, dragMove = 4, dragEnd = 5;
// The plot's middle column, which the buttons zoom about.
const middleColumn = 318;
// The plot's width in screen pixels, and the pixels a wheel step takes.
const plotWidth = 540, wheelStep = 50;

// When the last band was chosen, until its plot is painted (page.js).
const timing = (window.bodeplotTiming = window.bodeplotTiming || {});
timing.zoomAt = null;
timing.zoomToPaint = null;

function gesture(kind, a = 0, b = 0) {
  if (!run.ready || run.place !== "plot") return;
  if (run.program._pageGesture(kind, a, b)) {
    timing.zoomAt = performance.now();
    wakeRun();
  }
}

export function startZoom(canvas) {
  const pixelOf = (x, y) => {
    const rect = canvas.getBoundingClientRect();
    return { x: Math.floor(((x - rect.left) * 640) / rect.width), y: Math.floor(((y - rect.top) * 200) / rect.height) };
  };

  // The mouse.
  let dragging = false;
  canvas.addEventListener("pointerdown", (event) => {
    if (event.pointerType !== "mouse" || run.place !== "plot") return;
    if (event.button === 2) {
      dragging = false;
      gesture(whole);
    } else if (event.button === 0 && event.detail < 2) {
      const at = pixelOf(event.clientX, event.clientY);
      dragging = true;
      gesture(dragBegin, at.x, at.y);
    }
  });
  canvas.addEventListener("pointermove", (event) => {
    if (dragging && event.pointerType === "mouse") gesture(dragMove, pixelOf(event.clientX, event.clientY).x);
  });
  window.addEventListener("pointerup", (event) => {
    if (!dragging || event.pointerType !== "mouse") return;
    dragging = false;
    gesture(dragEnd, pixelOf(event.clientX, event.clientY).x);
  });
  canvas.addEventListener("dblclick", () => gesture(whole));
  let wheeled = 0;
  canvas.addEventListener(
    "wheel",
    (event) => {
      if (run.place !== "plot") return;
      event.preventDefault();
      // A step a notch; a touchpad's small deltas add up to one.
      const scale = event.deltaMode === 0 ? 1 : wheelStep;
      const sideways = event.shiftKey || Math.abs(event.deltaX) > Math.abs(event.deltaY);
      wheeled += (sideways ? event.deltaX || event.deltaY : event.deltaY) * scale;
      if (Math.abs(wheeled) < wheelStep) return;
      const steps = Math.sign(wheeled);
      wheeled = 0;
      if (sideways) gesture(pan, steps);
      else gesture(wheel, pixelOf(event.clientX, event.clientY).x, -steps);
    },
    { passive: false }
  );

  // Touch: two fingers pinch and pan; a double tap of one shows the whole file.
  const touches = new Map();
  let pinch = null; // { distance, middle } where the last step was taken
  let lastTap = null;
  const twoFingers = () => {
    const [a, b] = [...touches.values()];
    return { distance: Math.hypot(a.x - b.x, a.y - b.y), middle: (a.x + b.x) / 2 };
  };
  canvas.addEventListener("pointerdown", (event) => {
    if (event.pointerType !== "touch") return;
    touches.set(event.pointerId, pixelOf(event.clientX, event.clientY));
    if (touches.size === 2) pinch = twoFingers();
    if (touches.size !== 1) return;
    const now = performance.now(), at = touches.get(event.pointerId);
    if (lastTap && now - lastTap.time < 350 && Math.abs(at.x - lastTap.x) < 24 && Math.abs(at.y - lastTap.y) < 12) {
      lastTap = null;
      gesture(whole);
    } else {
      lastTap = { time: now, x: at.x, y: at.y };
    }
  });
  canvas.addEventListener("pointermove", (event) => {
    if (event.pointerType !== "touch" || !touches.has(event.pointerId)) return;
    touches.set(event.pointerId, pixelOf(event.clientX, event.clientY));
    if (touches.size !== 2 || !pinch) return;
    const now = twoFingers();
    if (pinch.distance > 0 && (now.distance >= 2 * pinch.distance || now.distance <= pinch.distance / 2)) {
      gesture(wheel, Math.round(now.middle), now.distance > pinch.distance ? 1 : -1);
      pinch = now;
    } else if (Math.abs(now.middle - pinch.middle) >= plotWidth / 4) {
      // The fingers carry the plot: moved right, lower frequencies come in.
      gesture(pan, now.middle > pinch.middle ? -1 : 1);
      pinch = now;
    }
  });
  const lifted = (event) => {
    if (event.pointerType !== "touch") return;
    touches.delete(event.pointerId);
    if (touches.size < 2) pinch = null;
  };
  canvas.addEventListener("pointerup", lifted);
  canvas.addEventListener("pointercancel", lifted);

  // The buttons beside the plot's keys.
  const buttons = [
    ["zoom-in", "+ Zoom in", "Zoom in: half the band, about its middle", () => gesture(wheel, middleColumn, 1)],
    ["zoom-out", "− Zoom out", "Zoom out: twice the band, about its middle", () => gesture(wheel, middleColumn, -1)],
    ["zoom-left", "◁ Lower", "Move the band a quarter to lower frequencies", () => gesture(pan, -1)],
    ["zoom-right", "Higher ▷", "Move the band a quarter to higher frequencies", () => gesture(pan, 1)],
    ["zoom-whole", "Whole file", "Show the whole file again", () => gesture(whole)],
  ];
  for (const [id, label, title, press] of buttons) {
    const button = document.createElement("button");
    button.type = "button";
    button.id = id;
    button.textContent = label;
    button.title = title;
    button.setAttribute("aria-label", title);
    addTouchKey(button, "plot", { press });
  }
}
