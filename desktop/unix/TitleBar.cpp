#include "TitleBar.h"

#include "Desktop.h"
#include "WaylandClient.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

namespace Desktop {

namespace {

constexpr std::uint32_t LeftButton = 0x110; // BTN_LEFT of the kernel's input events
// Pointers of this version have all the events handled below; releasing them came with it.
constexpr std::uint32_t SeatVersion = 5;
// Qt's decorations draw their minimise, maximise and close buttons at the title bar's right end:
// clicks there are theirs.
constexpr int ButtonsWidth = 80;

// Pointer events of its own, from the seat that Qt uses, on Qt's connection: Qt hands the ones
// on its decorations to the decorations alone. Made on Qt's connection, on a queue of its own
// while it asks for the seat, then dispatched by Qt with Qt's own.
class TitleBarClicks : public QObject {
  public:
    explicit TitleBarClicks(QWindow* window) : QObject(window), window_(window) {
        QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
        auto* display = static_cast<wl_display*>(
            native != nullptr ? native->nativeResourceForIntegration("wl_display") : nullptr);
        if (display == nullptr || wl_ == nullptr) {
            return;
        }
        const WaylandClient::Library& wl = *wl_;
        wl_event_queue* queue = wl.display_create_queue(display);
        auto* wrapper = static_cast<wl_display*>(wl.proxy_create_wrapper(display));
        wl.proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
        wl_registry* registry = wl.GetRegistry(wrapper);
        wl.AddListener(registry, &RegistryListener, this);
        wl.display_roundtrip_queue(display, queue); // the globals, and the seat bound
        if (seat_ != nullptr) {
            wl.AddListener(seat_, &SeatListener, this);
            wl.display_roundtrip_queue(display, queue); // its capabilities, and the pointer made
            wl.proxy_set_queue(reinterpret_cast<wl_proxy*>(seat_), nullptr);
        }
        if (pointer_ != nullptr) {
            wl.proxy_set_queue(reinterpret_cast<wl_proxy*>(pointer_), nullptr);
        }
        wl.Destroy(registry);
        wl.proxy_wrapper_destroy(wrapper);
        wl.event_queue_destroy(queue);
    }
    ~TitleBarClicks() override {
        LosePointer();
        if (seat_ != nullptr) {
            wl_->Release(seat_);
        }
    }
    TitleBarClicks(const TitleBarClicks&) = delete;
    TitleBarClicks& operator=(const TitleBarClicks&) = delete;

  private:
    static TitleBarClicks* Of(void* data) { return static_cast<TitleBarClicks*>(data); }

    static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version) {
        TitleBarClicks* self = Of(data);
        if (self->seat_ == nullptr && version >= SeatVersion &&
            std::strcmp(interface, self->wl_->seat_interface->name) == 0) {
            self->seat_ = static_cast<wl_seat*>(
                self->wl_->Bind(registry, name, self->wl_->seat_interface, SeatVersion));
        }
    }
    static void GlobalRemove(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

    static void Capabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
        TitleBarClicks* self = Of(data);
        const bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
        if (pointer && self->pointer_ == nullptr) {
            self->pointer_ = self->wl_->GetPointer(seat);
            self->wl_->AddListener(self->pointer_, &PointerListener, self);
        } else if (!pointer) {
            self->LosePointer();
        }
    }
    static void Name(void* /*data*/, wl_seat* /*seat*/, const char* /*name*/) {}

    static void Enter(void* data, wl_pointer* /*pointer*/, std::uint32_t /*serial*/,
                      wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
        TitleBarClicks* self = Of(data);
        self->on_ = surface != nullptr && surface == self->Surface();
        self->at_ = QPointF(wl_fixed_to_double(x), wl_fixed_to_double(y));
    }
    static void Leave(void* data, wl_pointer* /*pointer*/, std::uint32_t /*serial*/,
                      wl_surface* /*surface*/) {
        Of(data)->on_ = false;
    }
    static void Motion(void* data, wl_pointer* /*pointer*/, std::uint32_t /*time*/, wl_fixed_t x,
                       wl_fixed_t y) {
        Of(data)->at_ = QPointF(wl_fixed_to_double(x), wl_fixed_to_double(y));
    }
    static void Button(void* data, wl_pointer* /*pointer*/, std::uint32_t /*serial*/,
                       std::uint32_t time, std::uint32_t button, std::uint32_t state) {
        if (button == LeftButton && state == WL_POINTER_BUTTON_STATE_PRESSED) {
            Of(data)->Pressed(time);
        }
    }
    static void Axis(void* /*data*/, wl_pointer* /*pointer*/, std::uint32_t /*time*/,
                     std::uint32_t /*axis*/, wl_fixed_t /*value*/) {}
    static void Frame(void* /*data*/, wl_pointer* /*pointer*/) {}
    static void AxisSource(void* /*data*/, wl_pointer* /*pointer*/, std::uint32_t /*source*/) {}
    static void AxisStop(void* /*data*/, wl_pointer* /*pointer*/, std::uint32_t /*time*/,
                         std::uint32_t /*axis*/) {}
    static void AxisDiscrete(void* /*data*/, wl_pointer* /*pointer*/, std::uint32_t /*axis*/,
                             std::int32_t /*discrete*/) {}
    static void AxisValue120(void* /*data*/, wl_pointer* /*pointer*/, std::uint32_t /*axis*/,
                             std::int32_t /*value*/) {}

    static constexpr wl_registry_listener RegistryListener{.global = Global,
                                                           .global_remove = GlobalRemove};
    static constexpr wl_seat_listener SeatListener{.capabilities = Capabilities, .name = Name};
    static constexpr wl_pointer_listener PointerListener{.enter = Enter,
                                                         .leave = Leave,
                                                         .motion = Motion,
                                                         .button = Button,
                                                         .axis = Axis,
                                                         .frame = Frame,
                                                         .axis_source = AxisSource,
                                                         .axis_stop = AxisStop,
                                                         .axis_discrete = AxisDiscrete,
                                                         .axis_value120 = AxisValue120};

    // The window's surface now: Qt makes a new one each time the window is shown again.
    wl_surface* Surface() const {
        QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
        return static_cast<wl_surface*>(native->nativeResourceForWindow("surface", window_));
    }

    // The title bar: the decorations' top margin, from their left margin to their buttons.
    bool OnTitleBar() const {
        const QMargins frame = window_->frameMargins();
        return on_ && at_.y() >= 0 && at_.y() < frame.top() && at_.x() >= frame.left() &&
               at_.x() < frame.left() + window_->width() - ButtonsWidth;
    }

    void Pressed(std::uint32_t time) {
        if (!OnTitleBar()) {
            last_.reset();
            return;
        }
        const QStyleHints* hints = QGuiApplication::styleHints();
        const bool second =
            last_ && time - last_->time <= std::uint32_t(hints->mouseDoubleClickInterval()) &&
            (at_ - last_->at).manhattanLength() <= hints->mouseDoubleClickDistance();
        if (!second) {
            last_ = Press{time, at_};
            return;
        }
        last_.reset(); // a third press begins another double click
        // After the events in hand: the window's state is Qt's to change, not the dispatch's. The
        // state alone, as Qt's maximise button asks for it: showNormal() would show the window
        // again too, and the window, shown, takes its own size before the compositor has let the
        // maximised state go, which weston ends as a protocol error, and the game with it.
        QMetaObject::invokeMethod(
            this,
            [this] { window_->setWindowStates(window_->windowStates() ^ Qt::WindowMaximized); },
            Qt::QueuedConnection);
    }

    void LosePointer() {
        if (pointer_ != nullptr) {
            wl_->Release(pointer_);
            pointer_ = nullptr;
        }
        on_ = false;
    }

    struct Press {
        std::uint32_t time;
        QPointF at;
    };

    QWindow* window_;
    const WaylandClient::Library* wl_ = WaylandClient::Load(); // Qt's Wayland has loaded it
    wl_seat* seat_ = nullptr;
    wl_pointer* pointer_ = nullptr;
    bool on_ = false; // the pointer is on the window's surface
    QPointF at_;      // where, in the surface's own units
    std::optional<Press> last_;
};

} // namespace

void MaximiseOnTitleBarDoubleClick(QWindow* window) {
    // Where the compositor draws the title bar, Qt draws none.
    if (Current() == WindowSystem::Wayland &&
        qEnvironmentVariableIsEmpty("QT_WAYLAND_DISABLE_WINDOWDECORATION")) {
        new TitleBarClicks(window);
    }
}

} // namespace Desktop
