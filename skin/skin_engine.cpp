/*
 * Keeps a registry of skinned top-level windows, each with lists of control records by kind.
 * AttachFrame fills a window record, moves it into the registry, attaches matching children and
 * only then subclasses the frame; AttachPanel and AttachTransparentLabel add records under an
 * owner already registered. Properties tie each control to its record, as a 1-based index into its
 * kind's list, and to its owner, as a registry index. ComposeBehind copies the background behind a
 * control and lays panel tints over it. Each procedure passes whatever it does not handle to the
 * procedure stored when subclassing.
 */
#include "skin/skin_engine.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "draw/graphics.h"
#include "skin/caption_buttons.h"
#include "skin/colour.h"
#include "skin/layer_blend.h"
#include "skin/panel_painting.h"
#include "skin/pixel_canvas.h"
#include "skin/rounded_shapes.h"
#include "skin/transparent_label.h"
#include "skin/window_properties.h"

namespace skin {
namespace {

// The engine the procedures use: set by the most recently constructed engine, and cleared only by
// that engine's destructor.
SkinEngine* current = nullptr;

// Opaque average of 2,000 pixels at random places; 0 without a picture.
std::uint32_t AverageColour(const SkinnedWindow& window) {
  const int width = window.pictureWidth, height = window.pictureHeight;
  if (!window.pictureBits || width <= 0 || height <= 0) return 0;
  // A fixed seed means the same picture always yields the same average.
  std::minstd_rand random(0x5EED);
  std::uniform_int_distribution<int> xs(0, width - 1), ys(0, height - 1);
  std::uint64_t red = 0, green = 0, blue = 0;
  for (int i = 0; i < 2000; ++i) {
    const int x = xs(random), y = ys(random);
    // Rows are `width` pixels apart, as DecodePicture copies them.
    const std::uint32_t pixel = window.pictureBits[static_cast<std::size_t>(y) * width + x];
    red += (pixel >> 16) & 0xFF;
    green += (pixel >> 8) & 0xFF;
    blue += pixel & 0xFF;
  }
  // Each channel is the integer mean of its 2,000 samples: a red sum of 300,000 gives 150.
  return 0xFF000000u | static_cast<std::uint32_t>(red / 2000) << 16 | static_cast<std::uint32_t>(green / 2000) << 8 |
         static_cast<std::uint32_t>(blue / 2000);
}

}  // namespace

void SkinEngine::DecodePicture(SkinnedWindow& window) {
  draw::Bitmap decoded;
  // On an empty or undecodable picture the window's picture fields are left as they were.
  if (window.picture.empty() || !decoded.CreateFromBytes(window.picture.span())) return;
  const int width = static_cast<int>(decoded.Width()), height = static_cast<int>(decoded.Height());
  if (width <= 0 || height <= 0) return;
  std::uint32_t* bits = nullptr;
  Bitmap pixels = CreateArgbBitmap(width, height, &bits);
  // The window's fields are set only after both the bitmap and the copy succeed; on failure the
  // new bitmap goes out of scope with this function.
  if (!bits || !decoded.CopyPixels(bits, width * 4)) return;
  window.pictureBitmap = std::move(pixels);
  window.pictureBits = bits;
  window.pictureWidth = width;
  window.pictureHeight = height;
  const std::uint32_t* const begin = bits;
  const std::uint32_t* const end = bits + static_cast<std::size_t>(width) * height;
  // True only when every pixel has an alpha of 255.
  window.pictureOpaque = std::all_of(begin, end, [](std::uint32_t pixel) { return (pixel >> 24) == 0xFF; });
}

namespace {

// The controls' procedures are wide, as the procedure chains of the program's windows are: a
// narrow one would switch each control over, a window-server request for every one of them. The
// frame's procedure is narrow and passes its messages on narrow.
WNDPROC Subclass(HWND hwnd, WNDPROC procedure) {
  // Returns the procedure it replaced; callers store it so that messages can be passed on.
  return reinterpret_cast<WNDPROC>(SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
}

// Used for the frame, whose messages are passed on narrow.
WNDPROC SubclassNarrow(HWND hwnd, WNDPROC procedure) {
  return reinterpret_cast<WNDPROC>(SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
}

bool IsGroupBox(HWND hwnd) {
  char name[16] = {};
  GetClassNameA(hwnd, name, sizeof name);
  const LONG_PTR style = GetWindowLongPtrA(hwnd, GWL_STYLE);
  // The type bits, not just bit 2: 0xB (owner-drawn) has bit 2 set too.
  return lstrcmpiA(name, "Button") == 0 && (style & BS_TYPEMASK) == BS_GROUPBOX;
}

// Starts at the parent, never the control itself, and returns the first ancestor whose container
// property is 1, or null.
HWND NearestContainer(HWND hwnd) {
  for (HWND up = GetParent(hwnd); up; up = GetParent(up)) {
    if (props::Get(up, props::kIsContainer) == 1) return up;
  }
  return nullptr;
}

}  // namespace

HICON LoadCaptionIcon(HMODULE module) {
  // Tries icon resource 129 first, then the icon named DEFAULT_ICON; null if neither loads.
  HICON icon = LoadIconA(module, MAKEINTRESOURCEA(129));
  if (!icon) icon = LoadIconA(module, "DEFAULT_ICON");
  return icon;
}

SkinEngine::SkinEngine() {
  settings_.captionIcon = LoadCaptionIcon(GetModuleHandleA(nullptr));
  settings_.defaultFill = GetSysColor(COLOR_BTNFACE);
  // Registering as current is how the window procedures find this engine; a later engine takes its
  // place.
  current = this;
}

SkinEngine::~SkinEngine() {
  // Clears the global only if it still points here, so destroying an older engine leaves a newer
  // one in place.
  if (current == this) current = nullptr;
  registry_.Clear();
}

SkinEngine* SkinEngine::Current() { return current; }

void SkinEngine::SetCaptionHandlers(std::function<void(HWND)> help, std::function<void(HWND)> menu) {
  helpHandler_ = std::move(help);
  menuHandler_ = std::move(menu);
}

void SkinEngine::AttachFrame(HWND hwnd, std::optional<int> captionHeight, std::optional<bool> captionButtonsActive,
                             std::optional<bool> dblClickMaximizes, std::optional<bool> showHelp,
                             std::optional<bool> showMenu, std::optional<bool> showCaptionText,
                             std::optional<bool> captionGloss, int extraItemCount, const void* extraItems,
                             runtime::ByteSetRef picture, std::optional<int> pictureMode) {
  // Extra caption items serve features this program does not have.
  (void)extraItemCount;
  (void)extraItems;
  // A nonzero registry index means the window is already attached, and attaching it again does
  // nothing.
  if (!IsWindow(hwnd) || registry_.IndexOf(hwnd) != 0) return;

  const LONG_PTR style = GetWindowLongPtrA(hwnd, GWL_STYLE);
  RECT client{};
  GetClientRect(hwnd, &client);

  auto window = std::make_unique<SkinnedWindow>();
  window->hwnd = hwnd;
  // The caption is at least 25 high: 18 gives 25, 30 stays 30, and no value gives 25.
  window->captionHeight = std::max(captionHeight.value_or(25), 25);
  window->captionButtonsActive = captionButtonsActive.value_or(true);
  window->dblClickMaximizes = dblClickMaximizes.value_or(true);
  window->showHelp = showHelp.value_or(false);
  window->showMenu = showMenu.value_or(false);
  window->showCaptionText = showCaptionText.value_or(true);
  window->captionGloss = captionGloss.value_or(false);
  window->hasMinimize = (style & WS_MINIMIZEBOX) != 0;
  window->hasMaximize = (style & WS_MAXIMIZEBOX) != 0;
  // No picture mode given means the engine's default.
  window->pictureMode = pictureMode.value_or(settings_.defaultPictureMode);
  if (!picture.empty()) window->picture = runtime::ByteSet(picture.span());
  DecodePicture(*window);
  // Must follow decoding, as it samples the decoded bits.
  window->averageColour = AverageColour(*window);
  // The tracking limits start at the primary screen's size.
  window->maxTrackWidth = GetSystemMetrics(SM_CXSCREEN);
  window->maxTrackHeight = GetSystemMetrics(SM_CYSCREEN);
  window->captionButtons = MakeCaptionButtons(*window);
  // The strip is laid out across the client width from the window's caption button widths.
  window->strip = LayoutCaptionStrip(client.right, CaptionButtonWidths(*window));

  SetWindowLongPtrA(hwnd, GWL_STYLE, style | WS_SYSMENU);
  const std::size_t index = registry_.Append(std::move(window));
  // After Append the local pointer is empty, so the record is reached through its registry index
  // from here on.
  SkinnedWindow& record = *registry_.At(index);
  LayoutCaption(record);
  // The caption's font is made once, with the window, as its glyphs are.
  if (record.showCaptionText) {
    // The returned font is dropped: the call only fills the window's font cache.
    record.fonts.Get(record.captionFont, record.captionFontSize, record.captionFontStyle, draw::kUnitPixel);
  }

  // The children are attached before the frame itself is subclassed.
  AttachChildren(index, hwnd);

  // The old procedure goes both into the record and into a property, because PassOnNarrow reads
  // the property; the index property is what WindowOf reads.
  record.oldProc = SubclassNarrow(hwnd, &FrameProcedure);
  props::Set(hwnd, props::kOldProc, reinterpret_cast<std::intptr_t>(record.oldProc));
  props::Set(hwnd, props::kIndex, static_cast<std::intptr_t>(index));
  // A window that is already on screen gets its look at the next paint.
  if (IsWindowVisible(hwnd)) InvalidateRect(hwnd, nullptr, FALSE);
}

void SkinEngine::AttachChildren(std::size_t registryIndex, HWND parent) {
  if (!settings_.skinChildren) return;
  SkinnedWindow* window = registry_.At(registryIndex);
  if (!window) return;
  // The children and their classes are read once: a search by class for each kind and each child
  // has the window server list every child of the parent again.
  struct Child {
    HWND hwnd;
    char windowClass[64];
  };
  std::vector<Child> children;
  // Only the parent's direct children are listed, walked through the sibling chain.
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    Child& added = children.emplace_back(Child{child, {}});
    GetClassNameA(child, added.windowClass, sizeof added.windowClass);
  }
  // For each registered kind, each listed child whose class matches case-insensitively and whose
  // style the kind accepts gets a record.
  for (const ChildKind& kind : childKinds_) {
    auto& records = window->Kind(kind.array);
    for (const Child& listed : children) {
      HWND child = listed.hwnd;
      if (lstrcmpiA(listed.windowClass, kind.windowClass) != 0) continue;
      if (kind.accepts && !kind.accepts(child, GetWindowLongPtrA(child, GWL_STYLE))) continue;
      bool known = false;
      // A child already in this kind's list is skipped, so repeated attaching adds no duplicate
      // records.
      for (const auto& record : records) known = known || record->hwnd == child;
      if (known) continue;
      // Kinds with their own record type supply makeRecord; the others get a plain ControlRecord.
      auto record = kind.makeRecord ? kind.makeRecord() : std::make_unique<ControlRecord>();
      record->hwnd = child;
      records.push_back(std::move(record));
      ControlRecord& added = *records.back();
      added.oldProc = Subclass(child, kind.procedure);
      props::Set(child, props::kOldProc, reinterpret_cast<std::intptr_t>(added.oldProc));
      // The index is the record's 1-based position in its kind's list, which AttachmentOf turns
      // back into a slot by subtracting one; kOwner holds the registry index.
      props::Set(child, props::kIndex, static_cast<std::intptr_t>(records.size()));
      props::Set(child, props::kOwner, static_cast<std::intptr_t>(registryIndex));
      // The kind's own setup runs last, once the subclass and the properties are in place.
      if (kind.attached) kind.attached(child, added);
    }
  }
}

void SkinEngine::AttachPanel(HWND hwnd, std::optional<bool> cornerFlag, COLORREF colour, std::optional<int> alpha,
                             std::optional<int> spare) {
  if (!settings_.skinChildren || !IsWindow(hwnd)) return;
  const std::size_t index = registry_.OwningIndex(hwnd);
  SkinnedWindow* window = registry_.At(index);
  if (!window) return;
  auto& panels = window->Kind(ControlKind::kPanels);
  // A panel that is already recorded is left as it is.
  for (const auto& record : panels) {
    if (record->hwnd == hwnd) return;
  }

  auto panel = std::make_unique<PanelRecord>();
  panel->hwnd = hwnd;
  panel->tint = colour;
  // No alpha given means an opaque tint, and no corner flag means PaintPanel draws the rounded
  // outlines.
  panel->alpha = alpha.value_or(255);
  panel->spare = spare.value_or(0);
  panel->cornerFlag = cornerFlag.value_or(true);
  // A group box's caption text and font are read now, for PaintPanel to draw the caption later.
  if (IsGroupBox(hwnd)) {
    panel->isGroupBox = true;
    char text[512] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    panel->caption = text;
    LOGFONTA logfont{};
    const auto font = reinterpret_cast<HFONT>(SendMessageA(hwnd, WM_GETFONT, 0, 0));
    if (font && GetObjectA(font, sizeof logfont, &logfont)) {
      panel->fontFace = logfont.lfFaceName;
      WindowDc screen(nullptr);
      const int dpi = GetDeviceCaps(screen.Get(), LOGPIXELSY);
      // Converts the pixel height to points at the screen's vertical DPI, using 96 when that reads
      // as 0: a height of -16 at 96 DPI gives 16 * 72 / 96 = 12. A zero height or a zero result
      // falls back to 12.
      const int points = logfont.lfHeight ? MulDiv(std::abs(logfont.lfHeight), 72, dpi > 0 ? dpi : 96) : 0;
      panel->fontSize = points > 0 ? points : 12;
      // Style bits: 1 for bold (weight of 700 or more), 2 for italic.
      panel->fontStyle = (logfont.lfWeight >= FW_BOLD ? 1 : 0) | (logfont.lfItalic ? 2 : 0);
    }
  }
  panels.push_back(std::move(panel));
  // The reference is taken from the list because the local pointer is empty after the move; the
  // record has its own heap block, so the reference stays valid when the list grows.
  PanelRecord& added = static_cast<PanelRecord&>(*panels.back());
  const std::size_t panelIndex = panels.size();

  // The panel's own children are attached to the same owning window before the panel is
  // subclassed.
  AttachChildren(index, hwnd);

  added.oldProc = Subclass(hwnd, &PanelProcedure);
  props::Set(hwnd, props::kOldProc, reinterpret_cast<std::intptr_t>(added.oldProc));
  props::Set(hwnd, props::kIndex, static_cast<std::intptr_t>(panelIndex));
  props::Set(hwnd, props::kOwner, static_cast<std::intptr_t>(index));
  // The nearest marked ancestor is stored for ContainerWithLayer, which looks there for a layer to
  // compose from.
  props::Set(hwnd, props::kContainer, reinterpret_cast<std::intptr_t>(NearestContainer(hwnd)));
}

void SkinEngine::AttachTransparentLabel(HWND hwnd, std::optional<COLORREF> keyColour) {
  if (!settings_.skinChildren || !IsWindow(hwnd)) return;
  const std::size_t index = registry_.OwningIndex(hwnd);
  SkinnedWindow* window = registry_.At(index);
  if (!window) return;
  auto& labels = window->Kind(ControlKind::kTransparentLabels);
  for (const auto& record : labels) {
    if (record->hwnd == hwnd) return;
  }
  auto label = std::make_unique<LabelRecord>();
  label->hwnd = hwnd;
  // Without a key colour the system's button-face colour is used.
  label->keyColour = keyColour.value_or(GetSysColor(COLOR_BTNFACE));
  labels.push_back(std::move(label));
  LabelRecord& added = static_cast<LabelRecord&>(*labels.back());
  added.oldProc = Subclass(hwnd, &LabelProcedure);
  // Labels keep their index, owner and old procedure under separate property names: OwnerOf falls
  // back to kLabelOwner, and AttachmentOf reads kLabelIndex for labels.
  props::Set(hwnd, props::kLabelIndex, static_cast<std::intptr_t>(labels.size()));
  props::Set(hwnd, props::kLabelOwner, static_cast<std::intptr_t>(index));
  props::Set(hwnd, props::kLabelOldProc, reinterpret_cast<std::intptr_t>(added.oldProc));
  // The key colour is read from the record in the list: the one made above has been moved there.
  if (HWND child = GetWindow(hwnd, GW_CHILD)) AttachPanel(child, {}, added.keyColour);
}

SkinnedWindow* SkinEngine::WindowOf(HWND hwnd) const {
  // The record is accepted only if it belongs to this very handle, so a control's index property
  // or a stale one yields null.
  SkinnedWindow* window = registry_.At(static_cast<std::size_t>(props::Get(hwnd, props::kIndex)));
  return window && window->hwnd == hwnd ? window : nullptr;
}

SkinnedWindow* SkinEngine::OwnerOf(HWND control) const {
  std::intptr_t owner = props::Get(control, props::kOwner);
  // A property of 0 counts as absent, so transparent labels, which carry kLabelOwner instead, are
  // found too.
  if (owner == 0) owner = props::Get(control, props::kLabelOwner);
  return registry_.At(static_cast<std::size_t>(owner));
}

ControlRecord* SkinEngine::RecordOf(HWND control, ControlKind kind) const { return AttachmentOf(control, kind).record; }

SkinEngine::Attachment SkinEngine::AttachmentOf(HWND control, ControlKind kind) const {
  Attachment found;
  found.window = OwnerOf(control);
  if (!found.window) return found;
  const bool label = kind == ControlKind::kTransparentLabels;
  found.index = static_cast<int>(props::Get(control, label ? props::kLabelIndex : props::kIndex));
  auto& records = found.window->Kind(kind);
  // An index outside 1 to size leaves the record null but still reports the window and the index
  // read.
  if (found.index < 1 || static_cast<std::size_t>(found.index) > records.size()) return found;
  ControlRecord* record = records[static_cast<std::size_t>(found.index) - 1].get();
  // The handle check rejects an index property that points at some other control's slot.
  if (record->hwnd == control) found.record = record;
  return found;
}

SurfaceStamp SkinEngine::StampOf(const SkinnedWindow& window, HWND control) {
  RECT client{};
  GetClientRect(control, &client);
  POINT at{0, 0};
  MapWindowPoints(control, window.hwnd, &at, 1);
  // Two stamps differ whenever the background version, the control's position in the window's
  // client area or its client size differs.
  return SurfaceStamp{window.backgroundVersion, at.x, at.y, client.right, client.bottom};
}

namespace {

// The marked container around the control whose layer stands in for the window's background.
HWND ContainerWithLayer(HWND control, HWND top) {
  // Walks from the control itself up to, but not including, the top window; the first ancestor
  // whose marked container holds a layer wins.
  for (HWND up = control; up && up != top; up = GetParent(up)) {
    const auto container = reinterpret_cast<HWND>(props::Get(up, props::kContainer));
    if (container && props::Get(container, props::kContainerLayer)) return container;
  }
  return nullptr;
}

}  // namespace

std::unique_ptr<OffscreenSurface> SkinEngine::BackgroundBehind(HWND control, bool wholeWindow,
                                                           const SkinnedWindow* owner) const {
  const SkinnedWindow* window = OwnerOf(control);
  // A control without an owner property can still use the owner the caller passes in.
  if (!window) window = owner;
  // Null until the window has a composed background DC.
  if (!window || !window->backgroundDc) return nullptr;
  return ComposeBehind(*window, control, wholeWindow);
}

std::unique_ptr<OffscreenSurface> SkinEngine::ComposeBehind(const SkinnedWindow& window, HWND control,
                                                        bool wholeWindow) const {
  RECT rect{};
  RECT outer{};
  GetWindowRect(control, &outer);
  // With wholeWindow the surface covers the control's whole window rectangle, frame included;
  // otherwise it covers only the client area.
  if (wholeWindow) {
    rect = RECT{0, 0, outer.right - outer.left, outer.bottom - outer.top};
  } else {
    GetClientRect(control, &rect);
  }
  auto surface = std::make_unique<OffscreenSurface>(rect.right, rect.bottom);
  if (!surface->bits) return nullptr;

  // A panel inside a marked container takes that container's layer as its source.
  HDC source = window.backgroundDc.Get();
  HWND origin = window.hwnd;
  if (HWND container = ContainerWithLayer(control, window.hwnd)) {
    source = reinterpret_cast<HDC>(props::Get(container, props::kContainerLayer));
    origin = container;
  }
  POINT offset{0, 0};
  // The offset maps the surface's top left onto the source: the control's screen corner turned
  // into the origin's client coordinates, or its client origin mapped across.
  if (wholeWindow) {
    offset = POINT{outer.left, outer.top};
    ScreenToClient(origin, &offset);
  } else {
    MapWindowPoints(control, origin, &offset, 1);
  }
  BitBlt(surface->dc.Get(), 0, 0, rect.right, rect.bottom, source, offset.x, offset.y, SRCCOPY);

  // A tinted panel lies under everything inside it as well as under itself: without its tint a
  // control's rounded corners would show the raw background. Outermost panel first.
  std::vector<HWND> below;
  // Collects ancestors from the control up to, but not including, the origin or the top window,
  // innermost first.
  for (HWND up = control; up && up != origin && up != window.hwnd; up = GetParent(up)) below.push_back(up);
  // Made only when a group box needs filling, and made once for all of them.
  std::optional<PixelCanvas> canvas;
  for (auto layer = below.rbegin(); layer != below.rend(); ++layer) {
    auto* panel = static_cast<PanelRecord*>(RecordOf(*layer, ControlKind::kPanels));
    if (!panel) continue;
    // The panel's client rectangle in the surface's coordinates.
    RECT area{};
    GetClientRect(*layer, &area);
    POINT at{0, 0};
    // `at` becomes the surface's top left in the panel's client coordinates, so the panel's client
    // area starts at (-at.x, -at.y). A control 10 right and 20 down inside the panel gives a tint
    // starting at (-10, -20); for the control itself the offset stays 0.
    if (*layer != control) {
      if (wholeWindow) {
        at = POINT{outer.left, outer.top};
        ScreenToClient(*layer, &at);
      } else {
        MapWindowPoints(control, *layer, &at, 1);
      }
    }
    const std::uint32_t tint = ToArgb(panel->tint, panel->alpha);
    if (!panel->isGroupBox) {
      // A plain rectangle of one colour: laid over the pixels straight.
      GdiFlush();
      // The surface's rows are taken to be `width` pixels apart.
      BlendColour({surface->bits, surface->width, surface->width, surface->height}, -at.x, -at.y, area.right,
                  area.bottom, tint);
      continue;
    }
    const float x = static_cast<float>(-at.x), y = static_cast<float>(-at.y);
    if (!canvas) {
      canvas.emplace(*surface);
      canvas->Graphics().SetSmoothingMode(draw::kSmoothingAntiAlias);
    }
    draw::SolidBrush brush(tint);
    draw::GraphicsPath shape(draw::kFillAlternate);
    // Starts 5 down and is 6 shorter than the client area, matching the outer outline PaintPanel
    // draws at (0, 5, w - 1, h - 6).
    AddRoundedRectangle(shape, x, y + 5, static_cast<float>(area.right), static_cast<float>(area.bottom - 6), 5);
    canvas->Graphics().FillPath(brush, shape);
  }
  return surface;
}

namespace {

BOOL CALLBACK FreeBackground(HWND control, LPARAM) {
  // Deletes the brush and bitmap the control's properties hold, then zeroes them so a later pass
  // finds nothing to delete.
  DeleteObject(reinterpret_cast<HGDIOBJ>(props::Get(control, props::kBackgroundBrush)));
  DeleteObject(reinterpret_cast<HGDIOBJ>(props::Get(control, props::kBackgroundBitmap)));
  props::Set(control, props::kBackgroundBrush, 0);
  props::Set(control, props::kBackgroundBitmap, 0);
  // TRUE keeps the enumeration going through every descendant.
  return TRUE;
}

}  // namespace

void SkinEngine::FreeChildBackgrounds(SkinnedWindow& window) {
  // Every descendant: the colour answers also go to children without a record (plain labels,
  // read-only fields) and to the children of panels.
  EnumChildWindows(window.hwnd, FreeBackground, 0);
}

void SkinEngine::Cleanup(HWND hwnd) {
  const std::size_t index = registry_.IndexOf(hwnd);
  SkinnedWindow* window = registry_.At(index);
  if (!window) return;
  // The record's DCs select their first bitmaps back and go with it.
  registry_.Remove(index);
  // The window's timer uses the window handle's value as its id.
  KillTimer(hwnd, reinterpret_cast<UINT_PTR>(hwnd));
}

namespace {

LRESULT CallStored(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, const char* property, bool narrow) {
  // With no stored procedure, the default procedure of the same width handles the message.
  const auto procedure = reinterpret_cast<WNDPROC>(props::Get(hwnd, property));
  LRESULT result = 0;
  if (narrow) {
    result = procedure ? CallWindowProcA(procedure, hwnd, message, wParam, lParam)
                       : DefWindowProcA(hwnd, message, wParam, lParam);
  } else {
    result = procedure ? CallWindowProcW(procedure, hwnd, message, wParam, lParam)
                       : DefWindowProcW(hwnd, message, wParam, lParam);
  }
  // WM_NCDESTROY is a window's last message, so its properties are dropped only after the stored
  // procedure has seen it.
  if (message == WM_NCDESTROY) props::Forget(hwnd);
  return result;
}

}  // namespace

LRESULT CallStoredProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, const char* property) {
  return CallStored(hwnd, message, wParam, lParam, property, false);
}

// Narrow, to match the frame's narrow subclass.
LRESULT PassOnNarrow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return CallStored(hwnd, message, wParam, lParam, props::kOldProc, true);
}

// Wide, to match the controls' wide subclasses.
LRESULT PassOn(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return CallStoredProcedure(hwnd, message, wParam, lParam, props::kOldProc);
}

LRESULT CALLBACK FrameProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  SkinEngine* engine = SkinEngine::Current();
  // Without a current engine, the frame still reaches its old procedure.
  if (!engine) return PassOnNarrow(hwnd, message, wParam, lParam);
  return engine->FrameMessage(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK PanelProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  SkinEngine* engine = SkinEngine::Current();
  // Buttons on a panel (a tab page's buttons are the tab control's children) ask it to draw them.
  if (engine && message == WM_DRAWITEM && lParam &&
      engine->ForwardDrawItem(hwnd, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) {
    // TRUE tells the sender that the item was drawn.
    return TRUE;
  }
  if (engine && message == WM_PAINT) {
    // The panel paints itself whole: a tab control's own tabs never show.
    PaintScope paint(hwnd);
    // When PaintPanel fails, the message goes on to the panel's old procedure.
    if (PaintPanel(*engine, hwnd, paint.Get())) return 0;
  }
  // Colour requests from the panel's children go to TransparentColours with the owning window, but
  // only while child skinning and text fields are both on.
  if (engine && (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORLISTBOX) &&
      lParam && engine->Settings().skinChildren && engine->Settings().textFields) {
    if (SkinnedWindow* owner = engine->OwnerOf(hwnd)) {
      return engine->TransparentColours(*owner, message, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    }
  }
  // A moved panel lies over a different part of the background, so it is repainted; the message
  // still goes on to the old procedure.
  if (engine && message == WM_MOVE) InvalidateRect(hwnd, nullptr, FALSE);
  if (engine && message == WM_SHOWWINDOW) {
    // The old procedure handles the message first; then, only when the panel is being shown
    // (wParam nonzero), it is painted at once through a window DC.
    const LRESULT result = CallStoredProcedure(hwnd, message, wParam, lParam, props::kOldProc);
    if (wParam) {
      WindowDc dc(hwnd);
      if (dc.Get()) PaintPanel(*engine, hwnd, dc.Get());
    }
    return result;
  }
  if (engine && message == WM_ERASEBKGND && engine->RecordOf(hwnd, ControlKind::kPanels)) {
    // Nothing to erase: the paint that follows covers the whole panel. (Painting here too cost a
    // whole panel for every button a page switch hides.)
    SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
    // A nonzero result tells the system the background was erased.
    return 1;
  }
  return CallStoredProcedure(hwnd, message, wParam, lParam, props::kOldProc);
}

}  // namespace skin
