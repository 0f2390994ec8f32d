// The units' messages turned into events, and what a window does with its own messages.
#include "forms/forms_runtime_win.h"

#include <commctrl.h>

#include <algorithm>

#include "forms/forms_runtime_parts_win.h"
#include "forms/input_mapping.h"
#include "runtime/window_subclass_win.h"

namespace forms {

using namespace runtime_parts;

// Fills an EventRecord for the unit at index of this window, raises it, and copies the handler's
// result out when result is given; the return value is whatever Raise reports.
bool FormsRuntime::RaiseFor(LiveWindow& live, std::size_t index, std::int32_t event,
                            std::initializer_list<std::int32_t> arguments, std::int32_t* result) {
  const WindowRecord& record = RecordOf(live.id);
  EventRecord raised;
  raised.windowId = live.id;
  raised.unitId = record.units.IdAt(index);
  raised.eventIndex = event;
  for (std::int32_t argument : arguments) {
    // Only five arguments fit: a sixth and later ones are dropped, so {1,2,3,4,5,6} raises with
    // five.
    if (raised.argumentCount == 5) break;
    raised.arguments[static_cast<std::size_t>(raised.argumentCount++)] = argument;
  }
  const bool returned = Raise(raised);
  if (result) *result = raised.result;
  return returned;
}

// Every event goes to FireEvent with the process-wide window definitions resource, which is where
// RaiseFor and the message handlers send their records.
bool FormsRuntime::Raise(EventRecord& event) { return FireEvent(ProcessWindowDefinitions().Resource(), event); }

// Runs the first handler of the menu unit whose entry carries this command id; unknown ids,
// submenu openers and separators do nothing.
void FormsRuntime::ChooseMenuCommand(LiveWindow& live, WORD command) {
  const auto entry = std::find_if(live.menuEntries.begin(), live.menuEntries.end(),
                                  [command](const MenuEntry& e) { return e.command == command; });
  if (entry == live.menuEntries.end() || entry->opensSubmenu || entry->separator) return;
  const UnitList& units = RecordOf(live.id).units;
  const std::size_t index = entry->index;
  // An accelerator reaches hidden and disabled items too, and items of a hidden submenu: the
  // stored flags of the item and of the items above it decide.
  if (units.Record(index).menuValues[2] & (kMenuHidden | kMenuDisabled)) return;
  // Entries are in menu order, so walking back finds each ancestor as the first entry with a lower
  // level: from an item at level 2, the nearest level-1 entry and then the nearest level-0 entry
  // are checked. Only hidden, not disabled, ancestors block the command.
  std::uint32_t level = entry->level;
  for (auto above = std::make_reverse_iterator(entry); level > 0 && above != live.menuEntries.rend(); ++above) {
    if (above->level >= level) continue;
    level = above->level;
    if (units.Record(above->index).menuValues[2] & kMenuHidden) return;
  }
  // While events are suppressed the menu handler is not run at all.
  if (ProcessEventState().eventSuppression > 0) return;
  const auto handlers = units.Handlers(index);
  // The first handler slot holds a pointer to an EventHandler; an empty list, a null slot or a
  // null handler runs nothing.
  if (handlers.empty() || !handlers[0]) return;
  const EventHandler handler = *static_cast<const EventHandler*>(handlers[0]);
  if (handler) RunHandler(handler, live.id, units.IdAt(index), {});
}

LRESULT CALLBACK FormsRuntime::UnitProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR, DWORD_PTR data) {
  // The runtime pointer is the subclass data that Attach registered with the handle.
  auto* self = reinterpret_cast<FormsRuntime*>(data);
  const Location* at = self->Find(window);
  if (!at) {
    // A handle no longer in the map still drops this subclass when it is destroyed, so the
    // procedure is not left attached.
    if (message == WM_NCDESTROY) runtime::RemoveSubclass(window, &FormsRuntime::UnitProc, kSubclassId);
    return runtime::CallNextSubclass(window, message, wParam, lParam);
  }
  // A copy, because handlers can change the handle map and move or erase the entry that at points
  // to.
  const Location location = *at;
  return self->HandleUnitMessage(window, location, message, wParam, lParam);
}

LRESULT FormsRuntime::HandleUnitMessage(HWND handle, const Location& at, UINT message, WPARAM wParam,
                                        LPARAM lParam) {
  LiveWindow* live = Live(at.window);
  if (message == WM_NCDESTROY) {
    // Default processing runs first, then the subclass is removed and the runtime's records for
    // the unit are cleared.
    const LRESULT result = runtime::CallNextSubclass(handle, message, wParam, lParam);
    runtime::RemoveSubclass(handle, &FormsRuntime::UnitProc, kSubclassId);
    Destroyed(handle, at);
    return result;
  }
  // While the window loads, or when the unit index is past the live units, messages go straight to
  // default processing.
  if (!live || live->loading || at.index >= live->units.size()) {
    return runtime::CallNextSubclass(handle, message, wParam, lParam);
  }

  // Handlers may add units, which moves the live units, or close the window: nothing of the
  // window is held across a handler call, it is looked up again.
  if (at.index == 0) {
    bool done = false;
    // The window's own unit sees window-level messages first; done means the message is fully
    // answered and nothing below runs.
    const LRESULT result = HandleWindowMessage(*live, message, wParam, lParam, done);
    if (done) return result;
    live = Live(at.window);
    if (!live || at.index >= live->units.size()) return runtime::CallNextSubclass(handle, message, wParam, lParam);
  }

  // The control's own messages that are kind events (a label's feedback, a settled selection).
  if (UnitControl* control = live->units[at.index].control.get()) {
    // If the control turns its own message into an event, that event replaces all other handling:
    // the handler's result is returned only when it handled the event, otherwise 0, and default
    // processing is skipped.
    if (auto event = control->FromOwnMessage(message, wParam, lParam)) {
      EventRecord raised;
      raised.windowId = at.window;
      raised.unitId = RecordOf(at.window).units.IdAt(at.index);
      raised.eventIndex = event->index;
      raised.argumentCount = event->argumentCount;
      raised.arguments = event->arguments;
      Raise(raised);
      return raised.handled ? raised.result : 0;
    }
  }

  // Notifications a control sends its parent, which may be the window or a container unit.
  HWND from = nullptr;
  // These messages name the sending child in lParam; WM_NOTIFY names it in its NMHDR.
  if (message == WM_COMMAND || message == WM_HSCROLL || message == WM_VSCROLL) from = reinterpret_cast<HWND>(lParam);
  if (message == WM_NOTIFY && lParam) from = reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
  if (from) {
    const Location* child = Find(from);
    // Only a child of the same window raises an event, under the child's unit id; the parent's
    // message still continues below.
    if (child && child->window == at.window && child->index < live->units.size()) {
      const std::size_t childIndex = child->index;
      if (UnitControl* control = live->units[childIndex].control.get()) {
        if (auto event = control->FromNotification(message, wParam, lParam)) {
          EventRecord raised;
          raised.windowId = at.window;
          raised.unitId = RecordOf(at.window).units.IdAt(childIndex);
          raised.eventIndex = event->index;
          raised.argumentCount = event->argumentCount;
          raised.arguments = event->arguments;
          Raise(raised);
        }
      }
    }
    // The handler may have added units or closed the window, so the window is looked up again
    // before the unit is taken.
    live = Live(at.window);
    if (!live || at.index >= live->units.size()) return runtime::CallNextSubclass(handle, message, wParam, lParam);
  }
  LiveUnit& unit = live->units[at.index];

  // The unit's cursor is set only when the pointer is over this unit's own client area.
  if (message == WM_SETCURSOR && reinterpret_cast<HWND>(wParam) == handle && LOWORD(lParam) == HTCLIENT &&
      unit.cursor.cursor) {
    SetCursor(unit.cursor.cursor);
    return TRUE;
  }

  if ((message == WM_KEYDOWN || message == WM_SYSKEYDOWN) &&
      HandleKey(*live, at.index != 0 ? unit.control.get() : nullptr, static_cast<UINT>(wParam & 0xFF))) {
    return 0;
  }

  const std::int32_t common = CommonEventOf(message);
  // Event -7 is skipped while the window is being shown, since ShowLoadedWindow raises it itself
  // once showing ends.
  if (common != 0 && !(common == -7 && live->showing)) {
    std::int32_t result = 0;
    bool returned = false;
    switch (message) {
      case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK: case WM_RBUTTONDOWN:
      case WM_RBUTTONUP: case WM_MOUSEMOVE:
        returned = RaiseFor(*live, at.index, common, {MouseX(lParam), MouseY(lParam), HeldModifiers()}, &result);
        break;
      case WM_KEYDOWN: case WM_SYSKEYDOWN: case WM_KEYUP: case WM_SYSKEYUP: {
        const std::int32_t key = EventKeyCode(wParam);
        returned = RaiseFor(*live, at.index, common, {key, HeldModifiers(key)}, &result);
        break;
      }
      case WM_CHAR:
        returned = RaiseFor(*live, at.index, common, {static_cast<std::int32_t>(wParam)}, &result);
        // A nonzero result replaces the character handed on to default processing.
        if (returned && result != 0) wParam = static_cast<WPARAM>(result);
        break;
      case WM_MOUSEWHEEL:
        returned = RaiseFor(*live, at.index, common, {WheelNotches(wParam), HeldModifiers()}, &result);
        break;
      default:  // focus
        RaiseFor(*live, at.index, common, {});
        break;
    }
    // A handler that returns with result 0 swallows the message; any other result lets default
    // processing run.
    if (returned && result == 0) return 0;
  }
  return runtime::CallNextSubclass(handle, message, wParam, lParam);
}

LRESULT FormsRuntime::HandleWindowMessage(LiveWindow& live, UINT message, WPARAM wParam, LPARAM lParam,
                                          bool& done) {
  // Set to true up front; each case that lets the unit path and default processing continue sets
  // it back to false.
  done = true;
  const WindowId id = live.id;
  switch (message) {
    case WM_COMMAND:
      // From the menu (0) or an accelerator (1); controls name themselves in lParam.
      if (lParam == 0 && HIWORD(wParam) <= 1 && LOWORD(wParam) >= kFirstMenuCommand &&
          LOWORD(wParam) < kFirstMenuCommand + live.menuEntries.size()) {
        // The id must fall inside the block of command ids given to this window's menu entries.
        ChooseMenuCommand(live, LOWORD(wParam));
        return 0;
      }
      done = false;
      return 0;
    case kCloseSelf:
      // Closes without asking the window's handlers, after re-enabling the other windows.
      EnableOthers(live);
      DestroyWindow(live.handle);
      return 0;
    case WM_CLOSE: {
      if (!live.closing) {
        std::int32_t result = 0;
        // Unless the window is already closing, a handler that returns with result 0 cancels the
        // close.
        if (RaiseFor(live, 0, window_event::kCloseRequested, {}, &result) && result == 0) return 0;
      }
      // The handler may have destroyed the window itself, so it is destroyed here only if still
      // live.
      if (Live(id)) {
        EnableOthers(live);
        DestroyWindow(live.handle);
      }
      return 0;
    }
    case WM_QUERYENDSESSION: {
      std::int32_t result = 0;
      // The same rule refuses the end of the session: FALSE keeps it running.
      if (RaiseFor(live, 0, window_event::kCloseRequested, {}, &result) && result == 0) return FALSE;
      return TRUE;
    }
    case WM_DESTROY:
      RaiseFor(live, 0, window_event::kDestroying, {});
      done = false;
      return 0;
    case WM_MOVE:
      // Moves and resizes caused by showing the window raise no event.
      if (!live.showing) RaiseFor(live, 0, window_event::kMoved, {});
      done = false;
      return 0;
    case WM_SIZE:
      if (!live.showing) RaiseFor(live, 0, window_event::kResized, {});
      done = false;
      return 0;
    case WM_SHOWWINDOW:
      // A nonzero wParam means the window is being shown, zero that it is being hidden.
      RaiseFor(live, 0, wParam ? window_event::kShown : window_event::kHidden, {});
      done = false;
      return 0;
    default:
      done = false;
      return 0;
  }
}

}  // namespace forms
