// Button: a push button with its caption alignment, font and optional picture.
#include <windows.h>
#include <commctrl.h>

#include "controls/picture.h"
#include "controls/win_support.h"
#include "runtime/window_subclass_win.h"

namespace controls {
namespace {

// Every alignment bit a button can carry. BS_CENTER is BS_LEFT | BS_RIGHT and BS_VCENTER is BS_TOP
// | BS_BOTTOM, so clearing these six removes any earlier combination before Restyle ORs in the new
// one.
constexpr DWORD kAlignBits = BS_LEFT | BS_RIGHT | BS_CENTER | BS_TOP | BS_BOTTOM | BS_VCENTER;

// Stored alignment 0 gives left and 2 gives right; every other value gives centre, whether it is 1
// or out of range such as 7.
DWORD HorizontalAlign(std::uint32_t align) { return align == 0 ? BS_LEFT : align == 2 ? BS_RIGHT : BS_CENTER; }
// The vertical counterpart: 0 is top, 2 is bottom, and anything else is centred.
DWORD VerticalAlign(std::uint32_t align) { return align == 0 ? BS_TOP : align == 2 ? BS_BOTTOM : BS_VCENTER; }

class Button final : public ChildControl {
 public:
  Button(HWND window, forms::ButtonData data) : ChildControl(window), data_(std::move(data)) {}

  // Type 1 makes the default push button and any other value a plain one. With a decoded picture
  // the style gains BS_BITMAP or BS_ICON by the picture's type, so creation, which passes no
  // picture, always gets a text button.
  static DWORD Style(const forms::ButtonData& data, const Picture* picture) {
    DWORD style = BS_MULTILINE | (data.buttonType == 1 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) |
                  HorizontalAlign(data.hAlign) | VerticalAlign(data.vAlign);
    if (picture) style |= picture->GetType() == Picture::Type::Bitmap ? BS_BITMAP : BS_ICON;
    return style;
  }

  // Run once by CreateButton right after the object wraps the new window, because SetFont and
  // ShowPicture send messages to that live window.
  void Finish() {
    SetFont(data_.font);
    // Made with the style of no picture: only a picture changes the style and the image.
    if (!data_.picture.empty()) ShowPicture();
  }

  // Kind indices 0 to 5 are picture, type, caption, horizontal and vertical alignment, and font.
  // The caption comes from the live window text rather than data_.caption, and any other index
  // reports false.
  bool ReadProperty(int kindIndex, runtime::Value& value) override {
    switch (kindIndex) {
      case 0: value = BytesResult(data_.picture); return true;
      case 1: value = IntegerValue(static_cast<std::int32_t>(data_.buttonType)); return true;
      case 2: value = TextResult(WindowText(window_)); return true;
      case 3: value = IntegerValue(static_cast<std::int32_t>(data_.hAlign)); return true;
      case 4: value = IntegerValue(static_cast<std::int32_t>(data_.vAlign)); return true;
      case 5: value = FontResult(data_.font); return true;
      default: return false;
    }
  }

  // Writes that break out fall through to Restyle, so alignment and type changes reach the live
  // style; caption and font return early since they touch no style bit. A picture write restyles
  // twice, once inside ShowPicture and again here; the second pass finds nothing to change but
  // still repaints.
  WriteOutcome WriteProperty(int kindIndex, const runtime::ValueCell& value) override {
    switch (kindIndex) {
      case 0: data_.picture = BytesOf(value); ShowPicture(); break;
      case 1: data_.buttonType = value.low; break;
      case 2:
        data_.caption = TextOf(value);
        SetWindowTextA(window_, data_.caption.c_str());
        InvalidateRect(window_, nullptr, TRUE);
        return WriteOutcome::Done;
      case 3: data_.hAlign = value.low; break;
      case 4: data_.vAlign = value.low; break;
      case 5: SetFont(data_.font = FontOf(value)); return WriteOutcome::Done;
      default: return WriteOutcome::Unknown;
    }
    Restyle();
    return WriteOutcome::Done;
  }

  std::optional<KindEvent> FromNotification(UINT message, WPARAM wParam, LPARAM) override {
    // Only a click is reported, as the unit's event 0; every other notification is left to the
    // caller.
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) return KindEvent{0};
    return std::nullopt;
  }

  // The stored data with the caption taken from the window, so text changed on the window itself
  // is what gets saved.
  forms::KindData CurrentData() const override {
    forms::ButtonData data = data_;
    data.caption = WindowText(window_);
    return data;
  }

 private:
  // Restyle runs before BM_SETIMAGE so the image bit already matches the type being sent. Bytes
  // that fail to decode leave picture_ null, which drops the image bits and clears the image with
  // a null handle.
  void ShowPicture() {
    picture_ = DecodePicture(data_.picture);
    Restyle();
    // Anything that is not a bitmap, and no picture at all, is sent as an icon.
    const WPARAM type = picture_ && picture_->GetType() == Picture::Type::Bitmap ? IMAGE_BITMAP : IMAGE_ICON;
    SendMessageA(window_, BM_SETIMAGE, type, reinterpret_cast<LPARAM>(picture_ ? picture_->ButtonImage() : nullptr));
  }
  // The alignment, the default-button and the picture bits take effect on the live button.
  void Restyle() {
    // Keeps every bit outside alignment, button type and image, then ORs in the freshly computed
    // style. The style is written only when it differs, but the button is invalidated every time.
    const LONG_PTR live = GetWindowLongPtrA(window_, GWL_STYLE);
    const LONG_PTR kept = live & ~static_cast<LONG_PTR>(kAlignBits | BS_TYPEMASK | BS_BITMAP | BS_ICON);
    const LONG_PTR wanted = kept | Style(data_, picture_.get());
    if (wanted != live) SetWindowLongPtrA(window_, GWL_STYLE, wanted);
    InvalidateRect(window_, nullptr, TRUE);
  }

  forms::ButtonData data_;
  // The decoded picture whose image the button shows; each picture write replaces it.
  std::unique_ptr<Picture> picture_;
};

// A BUTTON window with BS_GROUPBOX. Its text and back colours are applied by a subclass on its
// parent, not by the box itself.
class GroupBox final : public ChildControl {
 public:
  // The brush is made from the stored back colour straight away; the default colour becomes the
  // system button face.
  GroupBox(HWND window, forms::GroupBoxData data)
      : ChildControl(window), data_(std::move(data)), brush_(CreateSolidBrush(ShownColour(data_.backColor))) {}

  static DWORD Style(const forms::GroupBoxData& data) { return BS_GROUPBOX | HorizontalAlign(data.captionAlignment); }

  // Unhooks the parent first, so the parent's subclass can never call ParentProc after this object
  // is gone.
  ~GroupBox() override { WatchParent(nullptr); }

  // Hooks whatever parent the window has at creation; AllUnitsCreated hooks again if that parent
  // has changed.
  void Finish() {
    SetFont(data_.font);
    WatchParent(GetParent(window_));
  }
  // Re-parenting happens after creation.
  void AllUnitsCreated(const UnitLookup&) override { WatchParent(GetParent(window_)); }

  bool ReadProperty(int kindIndex, runtime::Value& value) override {
    switch (kindIndex) {
      case 0: value = TextResult(WindowText(window_)); return true;
      case 1: value = IntegerValue(static_cast<std::int32_t>(data_.captionAlignment)); return true;
      case 2: value = IntegerValue(static_cast<std::int32_t>(data_.textColor)); return true;
      case 3: value = IntegerValue(static_cast<std::int32_t>(data_.backColor)); return true;
      case 4: value = FontResult(data_.font); return true;
      default: return false;
    }
  }

  // Caption, alignment, colours and font all end in a repaint. Colour writes change only the
  // stored fields and the brush, which ParentProc reads at the next paint.
  WriteOutcome WriteProperty(int kindIndex, const runtime::ValueCell& value) override {
    switch (kindIndex) {
      case 0:
        data_.caption = TextOf(value);
        SetWindowTextA(window_, data_.caption.c_str());
        break;
      case 1: {
        data_.captionAlignment = value.low;
        // Only the horizontal bits are cleared. BS_CENTER covers both BS_LEFT and BS_RIGHT, so
        // clearing these three removes any earlier alignment.
        const LONG_PTR live = GetWindowLongPtrA(window_, GWL_STYLE) & ~static_cast<LONG_PTR>(BS_LEFT | BS_RIGHT | BS_CENTER);
        SetWindowLongPtrA(window_, GWL_STYLE, live | HorizontalAlign(data_.captionAlignment));
        break;
      }
      case 2: data_.textColor = value.low; break;
      case 3:
        data_.backColor = value.low;
        brush_.Reset(CreateSolidBrush(ShownColour(data_.backColor)));
        break;
      case 4: SetFont(data_.font = FontOf(value)); break;
      default: return WriteOutcome::Unknown;
    }
    InvalidateRect(window_, nullptr, TRUE);
    return WriteOutcome::Done;
  }

  forms::KindData CurrentData() const override {
    forms::GroupBoxData data = data_;
    data.caption = WindowText(window_);
    return data;
  }

 private:
  // The group box asks its parent for its brush (WM_CTLCOLORSTATIC); the parent's subclass
  // answers for this box with the stored colours.
  static LRESULT CALLBACK ParentProc(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                     DWORD_PTR reference) {
    auto* box = reinterpret_cast<GroupBox*>(reference);
    // The parent's subclass sees colour requests from all of its children, so only the one whose
    // lParam is this box's window is answered. Both the static and the button form of the message
    // are handled.
    if ((message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN) && reinterpret_cast<HWND>(lParam) == box->window_) {
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetBkColor(dc, ShownColour(box->data_.backColor));
      // A default text colour leaves the DC's colour as it is. Otherwise the low 24 bits are used,
      // so 0x01000080 gives 0x000080.
      if (box->data_.textColor != forms::kDefaultColour) SetTextColor(dc, box->data_.textColor & 0xFFFFFF);
      return reinterpret_cast<LRESULT>(box->brush_.Get());
    }
    // Everything else, including other children's colour requests, passes down the chain.
    return runtime::CallNextSubclass(parent, message, wParam, lParam);
  }
  // Asking again for the parent already watched does nothing. The old parent is unhooked only
  // while it is still a window, and a null parent just unhooks.
  void WatchParent(HWND parent) {
    if (parent == watched_) return;
    if (watched_ && IsWindow(watched_)) runtime::RemoveSubclass(watched_, &GroupBox::ParentProc, SubclassId());
    watched_ = parent;
    if (watched_) runtime::AddSubclass(watched_, &GroupBox::ParentProc, SubclassId(), reinterpret_cast<DWORD_PTR>(this));
  }
  // Using the object's address as the id lets several boxes on one parent each install ParentProc
  // with its own reference.
  UINT_PTR SubclassId() const { return reinterpret_cast<UINT_PTR>(this); }

  forms::GroupBoxData data_;
  GdiObject<HBRUSH> brush_;
  HWND watched_ = nullptr;
};

}  // namespace

// Returns null when the window can't be made; otherwise Finish sets the font and any picture after
// creation.
std::unique_ptr<UnitControl> CreateButton(const UnitCreateContext& context) {
  forms::ButtonData data = DataOf<forms::ButtonData>(context);
  HWND window = CreateChild("BUTTON", data.caption.c_str(), Button::Style(data, nullptr), context);
  if (!window) return nullptr;
  auto button = std::make_unique<Button>(window, std::move(data));
  button->Finish();
  return button;
}

// The same sequence for a group box, whose style depends only on the stored data.
std::unique_ptr<UnitControl> CreateGroupBox(const UnitCreateContext& context) {
  forms::GroupBoxData data = DataOf<forms::GroupBoxData>(context);
  HWND window = CreateChild("BUTTON", data.caption.c_str(), GroupBox::Style(data), context);
  if (!window) return nullptr;
  auto box = std::make_unique<GroupBox>(window, std::move(data));
  box->Finish();
  return box;
}

}  // namespace controls
