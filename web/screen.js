// screen.js — the program's 640 x 480 picture on the page's canvas, as large
// as the window allows and sharp. The program draws into Module.screen, a
// canvas of its own size that the page never shows; the page's canvas
// (Module.canvas) is sized in device pixels and shows it:
//   - magnified by the largest whole factor that fits, where that leaves at
//     most a quarter of the room for the picture unused: every program pixel
//     a square of whole device pixels;
//   - otherwise magnified by the next whole factor up and scaled down
//     smoothly to the largest size that fits (below 640 pixels: the picture
//     itself scaled down), so that every program pixel stays a uniform block
//     to within one device pixel of its edge.
// The canvas's box shows the whole picture, so a pointer position maps back
// to a program pixel by the box alone (backend_web.js).
var screenView = {
  picture: null,  // Module.screen's context
  big: null,      // the picture magnified by `factor`, where it is scaled down after
  factor: 1,
  shown: null,    // Module.canvas's context
  bar: 0,         // page height kept for what is under the picture
};

Module.screen = document.createElement('canvas');
Module.screen.width = 640;
Module.screen.height = 480;

// The size of the picture in device pixels for a room of w x h.
function screenFit(w, h) {
  var s = Math.min(w / 640, h / 480);
  var whole = Math.floor(s);
  if (whole >= 1 && (whole * whole) / (s * s) >= 0.75) return {w: 640 * whole, h: 480 * whole};
  return {w: Math.max(1, Math.floor(640 * s)), h: Math.max(1, Math.floor(480 * s))};
}
Module.screenFit = screenFit;

// Lays the canvas out on whole device pixels: its size, and margins that
// centre it in the room above the bar (or on the screen, in full screen).
function screenLayout() {
  var canvas = Module.canvas;
  var ratio = window.devicePixelRatio || 1;
  var full = !!document.fullscreenElement;
  var roomw = Math.floor(document.documentElement.clientWidth * ratio);
  var roomh = Math.floor((window.innerHeight - (full ? 0 : screenView.bar)) * ratio);
  var fit = screenFit(roomw, roomh);
  canvas.style.width = fit.w / ratio + 'px';
  canvas.style.height = fit.h / ratio + 'px';
  canvas.style.marginLeft = Math.floor((roomw - fit.w) / 2) / ratio + 'px';
  canvas.style.marginTop = full ? Math.floor((roomh - fit.h) / 2) / ratio + 'px' : '0';
  screenResize(fit.w, fit.h);
}

// The canvas's own pixels, one per device pixel it covers.
function screenResize(w, h) {
  var canvas = Module.canvas;
  if (canvas.width === w && canvas.height === h && screenView.shown) return;
  canvas.width = w;
  canvas.height = h;
  screenView.factor = Math.max(1, Math.ceil(Math.max(w / 640, h / 480)));
  var exact = w === 640 * screenView.factor && h === 480 * screenView.factor;
  if (exact) {
    screenView.big = null;
  } else {
    screenView.big = screenView.big || document.createElement('canvas');
    screenView.big.width = 640 * screenView.factor;
    screenView.big.height = 480 * screenView.factor;
  }
  screenView.shown = canvas.getContext('2d', {alpha: false});
  screenShow(0, 0, 640, 480);
}

// Shows the program pixels x, y, w, h again.
function screenShow(x, y, w, h) {
  var v = screenView, k = v.factor, out = v.shown;
  if (!out) return;
  var canvas = Module.canvas;
  if (!v.big) {
    out.imageSmoothingEnabled = false;
    out.drawImage(Module.screen, x, y, w, h, x * k, y * k, w * k, h * k);
    return;
  }
  var big = v.big.getContext('2d', {alpha: false});
  big.imageSmoothingEnabled = false;
  big.drawImage(Module.screen, x, y, w, h, x * k, y * k, w * k, h * k);
  // The whole picture scaled down, drawn only where it changed (and a
  // device pixel around, which the smoothing reaches): the same pixels as
  // a whole redraw.
  var sx = canvas.width / 640, sy = canvas.height / 480;
  out.save();
  out.beginPath();
  out.rect(Math.floor(x * sx) - 2, Math.floor(y * sy) - 2,
           Math.ceil(w * sx) + 4, Math.ceil(h * sy) + 4);
  out.clip();
  out.imageSmoothingEnabled = true;
  out.imageSmoothingQuality = 'low';  // plain bilinear: blends one device pixel at most
  out.drawImage(v.big, 0, 0, canvas.width, canvas.height);
  out.restore();
}
Module.screenShow = screenShow;

(function () {
  var bar = document.getElementById('bar');
  screenView.bar = bar ? bar.offsetHeight : 0;
  screenLayout();
  window.addEventListener('resize', screenLayout);
  document.addEventListener('fullscreenchange', screenLayout);
})();
