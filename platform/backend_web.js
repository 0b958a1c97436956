// backend_web.js — the page's side of backend_web.cpp: the picture, the
// pointer, waiting for input without holding the browser up, and the beep.
// The page gives the canvas it shows as Module.canvas, a 640 x 480 one to
// draw in as Module.screen, and Module.screenShow(x, y, w, h) to show a part
// of it again (web/screen.js). Module.ticks and Module.beeps count the ticks
// handed out and the beeps, and Module.asleep says the program waits for
// input with nothing left to do, for tests that wait for it to catch up.
mergeInto(LibraryManager.library, {
  $webCanvas: {context: null, image: null},

  // Pointer events, so that a finger's drag is a drag as the mouse's is:
  // presses count on the canvas only; moves and releases anywhere while a
  // press that began there is held, as the desktop grabs the pointer.
  web_open_canvas__deps: ['$webCanvas'],
  web_open_canvas: function (title) {
    performance.mark('relocan:window');
    document.title = UTF8ToString(title);
    webCanvas.context = Module.screen.getContext('2d', {alpha: false});
    var canvas = Module.canvas;
    var pointer = function (type) {
      return function (e) {
        if (webCanvas.closed) return;
        if (type === 0) {
          canvas.focus({preventScroll: true});
          e.preventDefault();  // no text selection by dragging, no emulated mouse
        }
        _web_pointer(type, e.clientX, e.clientY, e.button, e.buttons);
      };
    };
    canvas.addEventListener('pointerdown', pointer(0));
    document.addEventListener('pointermove', pointer(1));
    document.addEventListener('pointerup', pointer(2));
    document.addEventListener('pointercancel', pointer(2));
  },

  web_close_canvas__deps: ['$webCanvas'],
  web_close_canvas: function () {
    webCanvas.closed = true;
  },

  // The pixels are viewed in place; the view is made again when the
  // program's memory has grown, which replaces its buffer.
  web_put_pixels__deps: ['$webCanvas'],
  web_put_pixels: function (rgba, x, y, w, h) {
    var c = webCanvas;
    if (!c.image) performance.mark('relocan:present');
    if (!c.image || c.image.data.buffer !== HEAPU8.buffer || c.image.data.byteOffset !== rgba) {
      c.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 480 * 4), 640, 480);
    }
    c.context.putImageData(c.image, 0, 0, x, y, w, h);
    Module.screenShow(x, y, w, h);
  },

  // Sleeps through Asyncify until web_wake or the time is up. The wake comes
  // from an event handler while the program's code is on the stack, so the
  // program resumes only once that handler has returned.
  $webWait: {wake: null},
  web_wait__deps: ['$webWait', '$callUserCallback'],
  web_wait: function (ms) {
    Asyncify.handleSleep(function (wakeUp) {
      var timer = 0;
      var wake = function () {
        if (webWait.wake !== wake) return;
        webWait.wake = null;
        clearTimeout(timer);
        callUserCallback(wakeUp);
      };
      webWait.wake = wake;
      if (ms >= 0) timer = setTimeout(wake, ms);
      else Module.asleep = true;
    });
  },

  web_wake__deps: ['$webWait'],
  web_wake: function () {
    Module.asleep = false;
    var wake = webWait.wake;
    if (wake) Promise.resolve().then(wake);
  },

  web_ticked: function () {
    Module.ticks = (Module.ticks || 0) + 1;
  },

  // The picture fills the canvas's box inside a frame of Module.screenFrame
  // device pixels.
  web_to_surface: function (clientx, clienty, x, y, inside) {
    var r = Module.canvas.getBoundingClientRect();
    var f = (Module.screenFrame || 0) / (window.devicePixelRatio || 1);
    var sx = Math.floor((clientx - r.left - f) * 640 / (r.width - 2 * f));
    var sy = Math.floor((clienty - r.top - f) * 480 / (r.height - 2 * f));
    HEAP32[x >> 2] = sx;
    HEAP32[y >> 2] = sy;
    HEAP32[inside >> 2] = sx >= 0 && sx < 640 && sy >= 0 && sy < 480 ? 1 : 0;
  },

  // A short tone; Module.beeps counts them for tests. Browsers allow sound
  // only after the user has done something on the page, as a beep follows.
  web_beep: function () {
    Module.beeps = (Module.beeps || 0) + 1;
    try {
      var audio = Module.audio || (Module.audio = new AudioContext());
      var tone = audio.createOscillator();
      var gain = audio.createGain();
      tone.frequency.value = 880;
      gain.gain.value = 0.1;
      tone.connect(gain).connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + 0.12);
    } catch (e) {
      // No sound to be had: the beep is only a hint.
    }
  },
});
