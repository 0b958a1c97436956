// x11_image.cpp — the window's pixels in a shared-memory image of the X
// server's MIT-SHM extension. SDL's own window update sends its image in one
// piece and waits for it, so filling the frame and the server's copy of it
// follow one another; sent in bands, they overlap.
#include "x11_image.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace {

// The server reports a failed attach (another machine's display, another
// memory namespace) only as an error event.
bool attach_failed;
int on_attach_error(Display *, XErrorEvent *) {
  attach_failed = true;
  return 0;
}

bool attach(X11Image *im) {
  attach_failed = false;
  XErrorHandler before = XSetErrorHandler(on_attach_error);
  bool ok = XShmAttach(im->display, &im->shm);
  XSync(im->display, False);
  XSetErrorHandler(before);
  return ok && !attach_failed;
}

}  // namespace

bool x11_image_open(X11Image *im, Display *d, Window w, int width, int height) {
  *im = X11Image{};
  // Pixels are red, green and blue fields of 24 bits (a deeper window would
  // take the byte left over for transparency); SDL may give the window a
  // visual of the kind whose fields go through its colour map, which it
  // makes the identity, so the same pixels show the same on both.
  XWindowAttributes a;
  if (!XShmQueryExtension(d) || !XGetWindowAttributes(d, w, &a) || a.depth != 24 ||
      (a.visual->c_class != TrueColor && a.visual->c_class != DirectColor))
    return false;
  XImage *image = XShmCreateImage(d, a.visual, unsigned(a.depth), ZPixmap, nullptr, &im->shm, unsigned(width),
                                  unsigned(height));
  if (!image) return false;
  // Pixels are written as this processor's 32-bit words.
  const int native = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? LSBFirst : MSBFirst;
  if (image->bits_per_pixel != 32 || image->byte_order != native) {
    XDestroyImage(image);
    return false;
  }
  im->shm.shmid = shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * size_t(height), IPC_CREAT | 0600);
  void *at = im->shm.shmid < 0 ? reinterpret_cast<void *>(-1) : shmat(im->shm.shmid, nullptr, 0);
  if (at == reinterpret_cast<void *>(-1)) {
    if (im->shm.shmid >= 0) shmctl(im->shm.shmid, IPC_RMID, nullptr);
    XDestroyImage(image);
    return false;
  }
  im->shm.shmaddr = image->data = static_cast<char *>(at);
  im->shm.readOnly = False;
  im->display = d;
  im->window = w;
  im->image = image;
  bool attached = attach(im);
  // Marked for removal at once: the segment goes when both sides let go of
  // it, even if this program ends without closing.
  shmctl(im->shm.shmid, IPC_RMID, nullptr);
  if (!attached) {
    shmdt(im->shm.shmaddr);
    image->data = nullptr;
    XDestroyImage(image);
    *im = X11Image{};
    return false;
  }
  im->gc = XCreateGC(d, w, 0, nullptr);
  im->red = uint32_t(a.visual->red_mask);
  im->green = uint32_t(a.visual->green_mask);
  im->blue = uint32_t(a.visual->blue_mask);
  return true;
}

void x11_image_close(X11Image *im) {
  if (!im->display) return;
  XShmDetach(im->display, &im->shm);
  XFreeGC(im->display, im->gc);
  XSync(im->display, False);
  shmdt(im->shm.shmaddr);
  im->image->data = nullptr;  // not XDestroyImage's to free
  XDestroyImage(im->image);
  *im = X11Image{};
}

void x11_image_send(X11Image *im, int x, int y, int w, int h) {
  XShmPutImage(im->display, im->window, im->gc, im->image, x, y, x, y, unsigned(w), unsigned(h), False);
  XFlush(im->display);
}

void x11_image_wait(X11Image *im) { XSync(im->display, False); }
