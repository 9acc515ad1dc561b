#include "platform/gtk/gtk_window.h"

#include "platform/gtk/window_icon.h"

namespace selkan {
namespace {

constexpr char kTitle[] = "SELKAN";
constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kMinWidth = 900;
constexpr int kMinHeight = 560;

}  // namespace

std::variant<std::shared_ptr<GtkHostWindow>, std::string> GtkHostWindow::create(EventSink sink) {
  // WM_CLASS is the program name and class; both must be set before GTK opens the display.
  g_set_prgname(kTitle);
  gdk_set_program_class(kTitle);
  if (!gtk_init_check(nullptr, nullptr)) return std::string("cannot open the display");

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  if (window == nullptr) return std::string("cannot create the window");
  gtk_window_set_title(GTK_WINDOW(window), kTitle);
  gtk_window_set_default_size(GTK_WINDOW(window), kWidth, kHeight);
  set_window_icon(GTK_WINDOW(window));

  GtkWidget* layout = gtk_layout_new(nullptr, nullptr);
  gtk_widget_set_size_request(layout, kMinWidth, kMinHeight);
  gtk_container_add(GTK_CONTAINER(window), layout);

  auto host = std::make_shared<GtkHostWindow>(window, layout, std::move(sink));
  g_signal_connect(layout, "size-allocate", G_CALLBACK(on_size_allocate), host.get());
  g_signal_connect(window, "delete-event", G_CALLBACK(on_delete), host.get());
  gtk_widget_show_all(window);
  return host;
}

GtkHostWindow::GtkHostWindow(GtkWidget* window, GtkWidget* layout, EventSink sink)
    : window_(window), layout_(layout), sink_(std::move(sink)) {
  const auto scale = static_cast<std::uint32_t>(gtk_widget_get_scale_factor(window_));
  size_ = {kWidth * scale, kHeight * scale};
}

double GtkHostWindow::scale_factor() const { return gtk_widget_get_scale_factor(window_); }

PhysicalSize GtkHostWindow::inner_size() const { return size_; }

void GtkHostWindow::on_size_allocate(GtkWidget* widget, GdkRectangle* allocation, gpointer self) {
  auto& host = *static_cast<GtkHostWindow*>(self);
  // GTK sizes are logical pixels; the core expects physical ones and divides by the scale.
  const auto scale = static_cast<std::uint32_t>(gtk_widget_get_scale_factor(widget));
  const PhysicalSize size{static_cast<std::uint32_t>(allocation->width) * scale,
                          static_cast<std::uint32_t>(allocation->height) * scale};
  // Moving a view re-allocates the layout at the same size; only real changes are news.
  if (size.width == host.size_.width && size.height == host.size_.height) return;
  host.size_ = size;
  host.sink_(Resized{size});
}

gboolean GtkHostWindow::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
  static_cast<GtkHostWindow*>(self)->sink_(CloseRequested{});
  return TRUE;  // the dispatcher decides; the window stays until the loop ends
}

}  // namespace selkan
