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
// Around the picture the canvas has a frame of one device pixel in the
// page's colour: where a CSS size cannot say a whole number of device
// pixels, the browser half covers the pixel beside the canvas's edge, and
// that pixel is then the page's colour either way. Inside the frame the
// canvas shows the whole picture, so a pointer position maps back to a
// program pixel by the box alone (backend_web.js).
var screenView = {
  want: null,     // the picture's size in device pixels for the window now
  w: 0, h: 0,     // and as the canvas has it
  big: null,      // the picture magnified by `factor`, where it is scaled down after
  factor: 1,
  shown: null,    // Module.canvas's context, once the program has drawn
  bar: 0,         // page height kept for what is under the picture
};

// Where the start's time goes, for bench/web: relocan.js running (here),
// its code and data in, main() called, the window open, the first present.
performance.mark('relocan:script');

var SCREEN_FRAME = 1;  // device pixels
var SCREEN_PAGE = '#222';
Module.screenFrame = SCREEN_FRAME;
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
  var fit = screenFit(roomw, roomh), f = SCREEN_FRAME;
  canvas.style.width = (fit.w + 2 * f) / ratio + 'px';
  canvas.style.height = (fit.h + 2 * f) / ratio + 'px';
  canvas.style.marginLeft = (Math.floor((roomw - fit.w) / 2) - f) / ratio + 'px';
  canvas.style.marginTop = ((full ? Math.floor((roomh - fit.h) / 2) : 0) - f) / ratio + 'px';
  screenView.want = fit;
  // Its pixels wait for the program's first picture: before, there is
  // nothing to show, and making them costs the start several milliseconds.
  if (screenView.shown) screenResize(fit.w, fit.h);
}

// The canvas's own pixels, one per device pixel it covers: the picture w x h
// inside its frame.
function screenResize(w, h) {
  var canvas = Module.canvas, f = SCREEN_FRAME;
  if (screenView.w === w && screenView.h === h) return;
  screenView.w = w;
  screenView.h = h;
  canvas.width = w + 2 * f;
  canvas.height = h + 2 * f;
  screenView.factor = Math.max(1, Math.ceil(Math.max(w / 640, h / 480)));
  var exact = w === 640 * screenView.factor && h === 480 * screenView.factor;
  if (exact) {
    screenView.big = null;
  } else {
    screenView.big = screenView.big || document.createElement('canvas');
    screenView.big.width = 640 * screenView.factor;
    screenView.big.height = 480 * screenView.factor;
  }
  var out = (screenView.shown = canvas.getContext('2d', {alpha: false}));
  out.fillStyle = SCREEN_PAGE;  // the frame; the picture covers the rest
  out.fillRect(0, 0, w + 2 * f, f);
  out.fillRect(0, h + f, w + 2 * f, f);
  out.fillRect(0, f, f, h);
  out.fillRect(w + f, f, f, h);
  out.setTransform(1, 0, 0, 1, f, f);
  screenShow(0, 0, 640, 480);
}

// Shows the program pixels x, y, w, h again.
function screenShow(x, y, w, h) {
  var v = screenView;
  if (!v.shown) {
    screenResize(v.want.w, v.want.h);  // shows the whole picture
    return;
  }
  var k = v.factor, out = v.shown;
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
  var sx = v.w / 640, sy = v.h / 480;
  out.save();
  out.beginPath();
  var x0 = Math.max(0, Math.floor(x * sx) - 2), y0 = Math.max(0, Math.floor(y * sy) - 2);
  var x1 = Math.min(v.w, Math.ceil((x + w) * sx) + 2), y1 = Math.min(v.h, Math.ceil((y + h) * sy) + 2);
  out.rect(x0, y0, x1 - x0, y1 - y0);
  out.clip();
  out.imageSmoothingEnabled = true;
  out.imageSmoothingQuality = 'low';  // plain bilinear: blends one device pixel at most
  out.drawImage(v.big, 0, 0, v.w, v.h);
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
