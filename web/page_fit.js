// The screen on the page: the canvas the program paints, fitted to its box
// by the kit's fit, and the text cursor's blink.
//
// The fit is in device pixels, and both sides and the corner lie on whole
// CSS pixels that are whole device pixels too: Chromium resamples a canvas
// whose CSS size or place falls within a CSS pixel, even on a whole device
// pixel (at ratio 2, half a CSS pixel). So sizes and places go in steps of
// `step` device pixels, the fewest that make a whole CSS pixel. At a whole
// scale (640s x 400s device pixels) the canvas itself shows, every pixel
// s x s device pixels (its rows are the screen's, twice). Between the whole
// scales and below them a second canvas of the very size in device pixels
// shows the screen as the kit paints it at that size (every screen pixel at
// least once from 640 x 200 up, whole character cells shrunk alike below);
// the exact canvas stays in place above it, unseen, for the pointer and the
// focus.
import { run, programWords, screenColours } from "./page_run.js";

const width = 640, height = 400; // the canvas: the screen, every row twice

export function deviceStep(ratio) {
  for (let k = 1; k <= 64; k++) if (Math.abs(k / ratio - Math.round(k / ratio)) < 1e-6) return k;
  return 1;
}

export function startScreen(canvas, box) {
  const context = canvas.getContext("2d", { alpha: false });
  const picture = context.createImageData(width, height);
  const view = document.createElement("canvas");
  view.id = "view";
  view.setAttribute("aria-hidden", "true");
  canvas.after(view);
  const viewContext = view.getContext("2d", { alpha: false });
  let fitted = null; // { width, height, picture } while the view shows
  let sized = false; // fitted once
  let programUp = false; // its functions can be called (from its first paint on)
  const blink = { timer: null, on: false, bar: null };

  function fit() {
    if (!programUp) return;
    const ratio = window.devicePixelRatio || 1;
    const step = deviceStep(ratio);
    const rect = box.getBoundingClientRect();
    const style = getComputedStyle(box);
    const inset = (side) => parseFloat(style["padding" + side]) || 0;
    const room = { left: rect.left + inset("Left"), top: rect.top + inset("Top"),
      right: rect.right - inset("Right"), bottom: rect.bottom - inset("Bottom") };
    // The whole steps inside the room, from the first on or after its corner.
    const first = (at) => Math.ceil((at * ratio - 1e-6) / step) * step;
    const last = (at) => Math.floor((at * ratio + 1e-6) / step) * step;
    const left0 = first(room.left), top0 = first(room.top);
    const roomWidth = last(room.right) - left0, roomHeight = last(room.bottom) - top0;
    if (roomWidth < step || roomHeight < step) return;
    const [w, h, scale] = programWords(run.program._pageFit(roomWidth, roomHeight, step), 3);
    if (w === 0) return;
    sized = true;
    const down = (value) => Math.floor(value / step) * step;
    const left = left0 + down((roomWidth - w) / 2), top = top0 + down((roomHeight - h) / 2);
    for (const shown of [canvas, view]) {
      shown.style.width = w / ratio + "px";
      shown.style.height = h / ratio + "px";
      shown.style.left = left / ratio - rect.left + "px";
      shown.style.top = top / ratio - rect.top + "px";
    }
    fitted = scale >= 1 ? null : { width: w, height: h, picture: null };
    document.body.classList.toggle("fitted", !!fitted);
    if (fitted) {
      view.width = w;
      view.height = h;
      if (run.ready) paintView();
    }
  }
  new ResizeObserver(fit).observe(box);
  window.addEventListener("resize", fit);
  document.addEventListener("fullscreenchange", fit);
  // A change of the pixel ratio alone (zoom, another monitor) resizes nothing.
  (function watchRatio() {
    matchMedia("(resolution: " + (window.devicePixelRatio || 1) + "dppx)").addEventListener(
      "change", () => { fit(); watchRatio(); }, { once: true });
  })();

  function drawCursor() {
    context.putImageData(picture, 0, 0);
    if (blink.on && blink.bar) {
      context.fillStyle = screenColours()[1];
      context.fillRect(...blink.bar);
    }
    if (fitted && fitted.picture) drawViewCursor();
  }
  // The view's pixels from the kit, and the cursor's bar on them: the view
  // pixels whose screen pixels lie in the bar.
  function paintView() {
    if (!fitted || !run.ready) return;
    const pixels = run.program._pageFitted(fitted.width, fitted.height);
    const image = viewContext.createImageData(fitted.width, fitted.height);
    image.data.set(run.program.HEAPU8.subarray(pixels, pixels + fitted.width * fitted.height * 4));
    fitted.picture = image;
    drawViewCursor();
  }
  function drawViewCursor() {
    viewContext.putImageData(fitted.picture, 0, 0);
    if (!blink.on || !blink.bar) return;
    const sx = fitted.width / width, sy = fitted.height / height;
    const [x, y, w, h] = blink.bar;
    const x0 = Math.floor(x * sx), y0 = Math.floor(y * sy);
    viewContext.fillStyle = screenColours()[1];
    viewContext.fillRect(x0, y0, Math.max(1, Math.floor((x + w) * sx) - x0), Math.max(1, Math.floor((y + h) * sy) - y0));
  }

  return {
    fit,
    // The program's picture (640 x 400 RGBA bytes at `pixels`), and the
    // cursor's bar to blink twice a second on the text screen, shown at
    // once when it moves.
    paint(pixels, graphics, bar) {
      programUp = true;
      if (!sized) fit();
      picture.data.set(run.program.HEAPU8.subarray(pixels, pixels + width * height * 4));
      if (fitted) fitted.picture = null;
      if (blink.timer !== null) clearInterval(blink.timer);
      blink.timer = null;
      blink.on = !graphics;
      blink.bar = graphics ? null : bar;
      if (!graphics) {
        blink.timer = setInterval(() => {
          blink.on = !blink.on;
          drawCursor();
        }, 500);
      }
      if (fitted && run.ready) paintView();
      drawCursor();
    },
    // The module is up: the view can be painted.
    started() {
      programUp = true;
      fit();
      if (fitted) paintView();
    },
  };
}
