// The yardstick for the idle and start-up figures of bench/idle_cpu.sh: a
// bare SDL2 program that opens a 640 x 480 window, shows one frame and then
// only waits for events until it is closed. It uses the same framebuffer
// setting as the real window, so the two differ only in what Relocan adds.
#include <SDL.h>

int main(int, char **) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window *window = SDL_CreateWindow("Bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, 0);
  if (!window) return 1;
  auto show = [window] {
    SDL_Surface *s = SDL_GetWindowSurface(window);
    if (!s) return;
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 92, 152, 220));
    SDL_UpdateWindowSurface(window);
  };
  show();
  for (SDL_Event e; SDL_WaitEvent(&e);) {
    if (e.type == SDL_QUIT) break;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) show();
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
