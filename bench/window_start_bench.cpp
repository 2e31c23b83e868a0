// The editor's start as the user sees it: from exec to its main dialog mapped
// on the X server, against a minimal wxWidgets dialog program started the
// same way; with a dump on the command line, also how long after the window
// its thumbnails are on the screen. Needs an X display (run the benchmarks
// under tools/with-display.sh); without one the pairs are skipped.
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/image_builder.h"

namespace tavix::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kGiveUp = std::chrono::seconds(20);

struct StartTimes {
    double toWindow = 0;                  // seconds from exec to the first top-level window mapped
    std::optional<double> toThumbnails;   // seconds from that window to its thumbnails on the screen
};

pid_t Start(const std::vector<std::string>& arguments) {
    const pid_t child = fork();
    if (child != 0) return child;
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

// The next event, or nothing once the deadline has passed.
bool NextEvent(Display* display, XEvent& event, Clock::time_point deadline) {
    while (!XPending(display)) {
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(ConnectionNumber(display), &readable);
        timeval timeout{static_cast<time_t>(left.count() / 1000000), static_cast<suseconds_t>(left.count() % 1000000)};
        select(ConnectionNumber(display) + 1, &readable, nullptr, nullptr, &timeout);
    }
    XNextEvent(display, &event);
    return true;
}

// A thumbnail is a picture: strongly coloured pixels, which the dialog's
// own grey controls have few of. Counted over the lower half of the window,
// where the picture strip is.
bool ShowsPictures(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return false;
    const int top = attributes.height / 2;
    XImage* image = XGetImage(display, window, 0, top, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height - top), AllPlanes, ZPixmap);
    if (!image) return false;
    long coloured = 0;
    for (int y = 0; y < image->height; y += 2) {
        for (int x = 0; x < image->width; x += 2) {
            const unsigned long pixel = XGetPixel(image, x, y);
            const int r = static_cast<int>(pixel >> 16 & 0xFF), g = static_cast<int>(pixel >> 8 & 0xFF),
                      b = static_cast<int>(pixel & 0xFF);
            coloured += std::abs(r - g) + std::abs(g - b) > 120;
        }
    }
    const long sampled = static_cast<long>(image->width / 2) * (image->height / 2);
    XDestroyImage(image);
    return coloured * 20 > sampled;
}

// Waits, until the deadline, for the window's pictures. The window is looked
// at once now and then each time the X server reports that something drew
// into it: grabbing its pixels over and over would take the processor the
// program needs to draw them. Every 50 ms it is looked at anyway, in case a
// drawing went unreported.
std::optional<Clock::time_point> PicturesShown(Display* display, Window window, int damageEventBase,
                                               Clock::time_point deadline) {
    const Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);
    std::optional<Clock::time_point> shown;
    for (;;) {
        if (ShowsPictures(display, window)) {
            shown = Clock::now();
            break;
        }
        const Clock::time_point now = Clock::now();
        if (now >= deadline) break;
        XEvent event;
        NextEvent(display, event, std::min(deadline, now + std::chrono::milliseconds(50)));
        XDamageSubtract(display, damage, None, None);
        while (XCheckTypedEvent(display, damageEventBase + XDamageNotify, &event)) {
        }
    }
    // Sent before the program is ended: once its window is gone, so is the
    // damage object, and a late request for it would be an error.
    XDamageDestroy(display, damage);
    XSync(display, False);
    return shown;
}

std::optional<StartTimes> TimeStart(const std::vector<std::string>& arguments, bool waitForThumbnails) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return std::nullopt;
    int damageEventBase = 0, damageErrorBase = 0;
    if (waitForThumbnails && !XDamageQueryExtension(display, &damageEventBase, &damageErrorBase)) {
        XCloseDisplay(display);
        return std::nullopt;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    const Clock::time_point start = Clock::now();
    const pid_t child = Start(arguments);
    const Clock::time_point deadline = start + kGiveUp;
    std::optional<StartTimes> times;
    XEvent event;
    while (NextEvent(display, event, deadline)) {
        // A window manager's frame or the program's own window; tooltips
        // and menus are override-redirect and do not count.
        if (event.type != MapNotify || event.xmap.override_redirect) continue;
        const Clock::time_point mapped = Clock::now();
        times = StartTimes{std::chrono::duration<double>(mapped - start).count(), std::nullopt};
        if (waitForThumbnails) {
            if (const auto shown = PicturesShown(display, event.xmap.window, damageEventBase, deadline))
                times->toThumbnails = std::chrono::duration<double>(*shown - mapped).count();
        }
        break;
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    return times;
}

void RunStart(benchmark::State& state, const std::vector<std::string>& arguments, bool withDump) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no X display: run the benchmarks under tools/with-display.sh");
        return;
    }
    // The first GTK program on an X server probes OpenGL to choose its
    // visuals, tens of milliseconds, and leaves the choice on the root
    // window for every later one; a desktop session has it long before the
    // editor starts. One start of the baseline, unmeasured, leaves it there.
    static const bool visualsChosen = TimeStart({TAVIX_MINIMAL_DIALOG_PATH}, false).has_value();
    (void)visualsChosen;
    double thumbnails = 0;
    int thumbnailRuns = 0;
    for (auto _ : state) {
        const std::optional<StartTimes> times = TimeStart(arguments, withDump);
        if (!times) {
            state.SkipWithError("the program showed no window");
            return;
        }
        state.SetIterationTime(times->toWindow);
        if (times->toThumbnails) {
            thumbnails += *times->toThumbnails;
            ++thumbnailRuns;
        }
    }
    if (thumbnailRuns > 0) state.counters["thumbnails_ms"] = 1000 * thumbnails / thumbnailRuns;
}

const std::string kDump = testing::FixturePath("../../examples/demo-1M.bin");

void BM_WindowStart_Editor(benchmark::State& state) { RunStart(state, {TAVIX_EDITOR_PATH}, false); }
void BM_WindowStart_Baseline(benchmark::State& state) { RunStart(state, {TAVIX_MINIMAL_DIALOG_PATH}, false); }
void BM_WindowStart_EditorWithDump(benchmark::State& state) { RunStart(state, {TAVIX_EDITOR_PATH, kDump}, true); }
void BM_WindowStart_BaselineWithDump(benchmark::State& state) {
    RunStart(state, {TAVIX_MINIMAL_DIALOG_PATH, kDump}, false);
}

// Wall time: what the user waits for. Real time, each start a new process.
BENCHMARK(BM_WindowStart_Editor)->Name("BM_WindowStart/Empty/Core")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_WindowStart_Baseline)->Name("BM_WindowStart/Empty/Plain")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_WindowStart_EditorWithDump)
    ->Name("BM_WindowStart/WithDump/Core")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_WindowStart_BaselineWithDump)
    ->Name("BM_WindowStart/WithDump/Plain")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace
}  // namespace tavix::bench
