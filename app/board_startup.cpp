/*
 * The main window's Created handler runs the start-up steps in a fixed order, each timed by a
 * named span. The run prefix must be set before the first setting is read, because the INI path is
 * built from it. The DLL search folder must be set before anything loads bass.dll. Channels and
 * volume are restored next, then hotkeys, slots and the one-time desktop shortcut. Closing frees
 * the current stream before releasing the player.
 */
#include "app/board_startup.h"

#include <shlobj.h>

#include <string>

#include "app/board_channel.h"
#include "app/board_config.h"
#include "app/board_hotkeys.h"
#include "app/board_objects.h"
#include "app/board_rules.h"
#include "app/board_skin.h"
#include "app/board_slots.h"
#include "app/board_units.h"
#include "forms/unit_commands.h"
#include "runtime/services/program_files_win.h"
#include "runtime/services/shell_win.h"
#include "runtime/system_library.h"
#include "runtime/time_marks_win.h"

namespace board {
namespace {

constexpr int kDesktopFolder = 3;

// Once per installation: [init] writeFile remembers that the link was made, even when making
// it failed. Deleting the key brings the link back at the next start.
void CreateDesktopShortcutOnce() {
  // Any non-empty value counts as done.
  if (!ReadSetting("init", "writeFile").empty()) return;
  const std::string fileName = services::GetProgramFileName();
  const std::string desktop = services::GetSpecialFolder(kDesktopFolder);
  // The link points at the program in the run folder, under a name that ShortcutPath builds from
  // the desktop folder and the program's file name.
  services::CreateShortcut(ShortcutPath(desktop, fileName), State().runPrefix + fileName);
  WriteSetting("init", "writeFile", "1");
  services::Delay(10);
  using Notify = void(WINAPI*)(LONG, UINT, LPCVOID, LPCVOID);
  // SHChangeNotify is looked up at run time; when it cannot be found, the shell is simply not told
  // to refresh.
  if (const auto notify = runtime::SystemFunction<Notify>("shell32.dll", "SHChangeNotify")) {
    notify(SHCNE_ASSOCCHANGED, 0, nullptr, nullptr);
  }
}

}  // namespace

forms::HandlerReturn MainCreated(std::span<const std::int32_t>) {
  {
    // The braces end this span as soon as the skin is attached.
    const runtime::marks::Span span("skin");
    AttachBoardSkin(forms::GetWindowHandle(units::kMainWindow));
  }
  State().runPrefix = services::GetRunDirectory() + "\\";
  // bass.dll is looked for beside the program in "plugins" first.
  services::SetDllSearchDirectory(State().runPrefix + "plugins");
  {
    const runtime::marks::Span span("channels");
    // Falls back to "1" when [music] passage is absent.
    BuildChannelList(ReadNumberSetting("music", "passage", "1"));
  }
  // This span and the "shortcut" part below last until the function returns, so "restore" also
  // covers hotkeys, slots and the shortcut.
  const runtime::marks::Span span("restore");
  RestoreVolume(ReadNumberSetting("music", "volume", "100"));
  {
    const runtime::marks::Span part("hotkeys");
    RestoreHotkeys();
  }
  {
    const runtime::marks::Span part("slots");
    RestoreSlots();
  }
  const runtime::marks::Span part("shortcut");
  CreateDesktopShortcutOnce();
  return forms::NoResult();
}

forms::HandlerReturn MainCloseRequested(std::span<const std::int32_t>) {
  // The stream is freed while the player is still alive; only then is the player itself released.
  Player().FreeStream(State().currentStream);
  Player().Free();
  return forms::NoResult();
}

}  // namespace board
