/*
 * Declares each GDI+ flat function the drawing layer uses as a typed constant. A constant holds a
 * slot number, the module, the export name, and the exact WINAPI signature as its template
 * argument. Wrappers such as Graphics, Image and Font hand these constants to NativeObject's
 * Create and Call, which forward the wrapper's arguments through that signature. A signature here
 * that disagrees with the export therefore passes arguments wrongly. Commands that make a GDI+
 * object end with an out-pointer that receives it, and each object kind made here has a matching
 * delete or dispose command.
 */
#pragma once
// The GDI+ flat functions the drawing wrappers call, bound by name from "gdiplus" on first use.
// Indices 0-299 of the process's DLL-command table belong to this layer.
#include <objidl.h>
#include <windows.h>

#include "draw/gdiplus_types.h"
#include "runtime/dll_command_table.h"

namespace draw::commands {

// The template argument is a whole function type, calling convention included. WINAPI must stay in
// every signature, or the stack is cleaned up the wrong way.
template <class Signature>
using Gdip = runtime::DllCommand<Signature>;

// Start-up and memory.
inline constexpr Gdip<Status WINAPI(ULONG_PTR*, const StartupInput*, void*)> kStartup{0, "gdiplus", "GdiplusStartup"};
// Takes the token that the startup call wrote through its first parameter.
inline constexpr Gdip<void WINAPI(ULONG_PTR)> kShutdown{1, "gdiplus", "GdiplusShutdown"};
// Memory from this allocator must go back through kFree, not through the C++ heap.
inline constexpr Gdip<void* WINAPI(size_t)> kAlloc{2, "gdiplus", "GdipAlloc"};
inline constexpr Gdip<void WINAPI(void*)> kFree{3, "gdiplus", "GdipFree"};

// Graphics.
inline constexpr Gdip<Status WINAPI(HDC, GpGraphics**)> kCreateFromHdc{10, "gdiplus", "GdipCreateFromHDC"};
// The extra HANDLE is a device handle; Graphics::CreateFromDc picks this variant only when one is
// given.
inline constexpr Gdip<Status WINAPI(HDC, HANDLE, GpGraphics**)> kCreateFromHdc2{11, "gdiplus", "GdipCreateFromHDC2"};
// Returns a Graphics that draws into the image's pixels instead of into a device context.
inline constexpr Gdip<Status WINAPI(GpImage*, GpGraphics**)> kGetImageGraphicsContext{12, "gdiplus", "GdipGetImageGraphicsContext"};
inline constexpr Gdip<Status WINAPI(GpGraphics*)> kDeleteGraphics{13, "gdiplus", "GdipDeleteGraphics"};
// This and the next three setters take the mode as a plain int. The enums in gdiplus_types.h carry
// the flat interface's numbers, so a cast is all the wrappers need.
inline constexpr Gdip<Status WINAPI(GpGraphics*, int)> kSetCompositingQuality{14, "gdiplus", "GdipSetCompositingQuality"};
inline constexpr Gdip<Status WINAPI(GpGraphics*, int)> kSetInterpolationMode{15, "gdiplus", "GdipSetInterpolationMode"};
inline constexpr Gdip<Status WINAPI(GpGraphics*, int)> kSetSmoothingMode{16, "gdiplus", "GdipSetSmoothingMode"};
inline constexpr Gdip<Status WINAPI(GpGraphics*, int)> kSetPixelOffsetMode{17, "gdiplus", "GdipSetPixelOffsetMode"};
// The four reals are the two end points, x1, y1, x2, y2.
inline constexpr Gdip<Status WINAPI(GpGraphics*, GpPen*, Real, Real, Real, Real)> kDrawLine{18, "gdiplus", "GdipDrawLine"};
// The four reals are x, y, width and height. The same layout holds for kFillRectangle,
// kDrawImageRect and kSetClipRect.
inline constexpr Gdip<Status WINAPI(GpGraphics*, GpPen*, Real, Real, Real, Real)> kDrawRectangle{19, "gdiplus", "GdipDrawRectangle"};
inline constexpr Gdip<Status WINAPI(GpGraphics*, GpPen*, GpPath*)> kDrawPath{20, "gdiplus", "GdipDrawPath"};
// Fills the whole drawing surface, clip aside, with one ARGB colour.
inline constexpr Gdip<Status WINAPI(GpGraphics*, Argb)> kGraphicsClear{21, "gdiplus", "GdipGraphicsClear"};
inline constexpr Gdip<Status WINAPI(GpGraphics*, GpBrush*, Real, Real, Real, Real)> kFillRectangle{22, "gdiplus", "GdipFillRectangle"};
inline constexpr Gdip<Status WINAPI(GpGraphics*, GpBrush*, GpPath*)> kFillPath{23, "gdiplus", "GdipFillPath"};
// Takes the text as UTF-16 with an explicit character count and a layout rectangle. The string
// format may be null; graphics.cpp passes null when the caller gives none.
inline constexpr Gdip<Status WINAPI(GpGraphics*, const WCHAR*, INT, const GpFont*, const RectF*, const GpStringFormat*, const GpBrush*)>
    kDrawString{24, "gdiplus", "GdipDrawString"};
// The last three parameters are outputs: the bounding rectangle, the number of characters that
// fit, and the number of lines filled.
inline constexpr Gdip<Status WINAPI(GpGraphics*, const WCHAR*, INT, const GpFont*, const RectF*, const GpStringFormat*, RectF*, INT*, INT*)>
    kMeasureString{25, "gdiplus", "GdipMeasureString"};
inline constexpr Gdip<Status WINAPI(GpGraphics*, GpImage*, Real, Real)> kDrawImage{26, "gdiplus", "GdipDrawImage"};
// Takes the destination rectangle, then the source rectangle in the given unit, then image
// attributes and two pointers. graphics.cpp passes null for those three trailing arguments.
inline constexpr Gdip<Status WINAPI(GpGraphics*, GpImage*, Real, Real, Real, Real, Real, Real, Real, Real, int, const GpImageAttributes*, void*, void*)>
    kDrawImageRectRect{27, "gdiplus", "GdipDrawImageRectRect"};
// The int is a CombineMode that says how the new clip meets the current one. The same applies to
// the next two setters.
inline constexpr Gdip<Status WINAPI(GpGraphics*, GpPath*, int)> kSetClipPath{28, "gdiplus", "GdipSetClipPath"};
inline constexpr Gdip<Status WINAPI(GpGraphics*, Real, Real, Real, Real, int)> kSetClipRect{29, "gdiplus", "GdipSetClipRect"};
inline constexpr Gdip<Status WINAPI(GpGraphics*)> kResetClip{30, "gdiplus", "GdipResetClip"};
// Each constant carries its own slot number, so declaring 32 before 31 does not change either
// slot.
inline constexpr Gdip<Status WINAPI(GpGraphics*, HRGN, int)> kSetClipHrgn{32, "gdiplus", "GdipSetClipHrgn"};
inline constexpr Gdip<Status WINAPI(GpGraphics*, GpImage*, Real, Real, Real, Real)> kDrawImageRect{31, "gdiplus", "GdipDrawImageRect"};

// Paths.
inline constexpr Gdip<Status WINAPI(int, GpPath**)> kCreatePath{40, "gdiplus", "GdipCreatePath"};
// Deletes the path; kResetPath below instead empties it for reuse.
inline constexpr Gdip<Status WINAPI(GpPath*)> kDeletePath{41, "gdiplus", "GdipDeletePath"};
inline constexpr Gdip<Status WINAPI(GpPath*)> kResetPath{42, "gdiplus", "GdipResetPath"};
inline constexpr Gdip<Status WINAPI(GpPath*, Real, Real, Real, Real)> kAddPathLine{43, "gdiplus", "GdipAddPathLine"};
inline constexpr Gdip<Status WINAPI(GpPath*, Real, Real, Real, Real)> kAddPathRectangle{44, "gdiplus", "GdipAddPathRectangle"};
inline constexpr Gdip<Status WINAPI(GpPath*, Real, Real, Real, Real)> kAddPathEllipse{45, "gdiplus", "GdipAddPathEllipse"};
// The last two reals are the start and sweep angles of the arc within the bounding rectangle given
// by the first four.
inline constexpr Gdip<Status WINAPI(GpPath*, Real, Real, Real, Real, Real, Real)> kAddPathArc{46, "gdiplus", "GdipAddPathArc"};
inline constexpr Gdip<Status WINAPI(GpPath*)> kClosePathFigure{47, "gdiplus", "GdipClosePathFigure"};
// Starts a new figure without closing the current one; kClosePathFigure closes it.
inline constexpr Gdip<Status WINAPI(GpPath*)> kStartPathFigure{48, "gdiplus", "GdipStartPathFigure"};

// Pens.
inline constexpr Gdip<Status WINAPI(Argb, Real, int, GpPen**)> kCreatePen1{60, "gdiplus", "GdipCreatePen1"};
// Builds a pen that strokes with a brush's fill instead of a flat colour.
inline constexpr Gdip<Status WINAPI(GpBrush*, Real, int, GpPen**)> kCreatePen2{61, "gdiplus", "GdipCreatePen2"};
inline constexpr Gdip<Status WINAPI(GpPen*)> kDeletePen{62, "gdiplus", "GdipDeletePen"};
inline constexpr Gdip<Status WINAPI(GpPen*, Real)> kSetPenWidth{63, "gdiplus", "GdipSetPenWidth"};

// Brushes.
inline constexpr Gdip<Status WINAPI(Argb, GpBrush**)> kCreateSolidFill{70, "gdiplus", "GdipCreateSolidFill"};
// One delete serves solid, linear-gradient and path-gradient brushes alike, since all are GpBrush.
inline constexpr Gdip<Status WINAPI(GpBrush*)> kDeleteBrush{71, "gdiplus", "GdipDeleteBrush"};
// Takes the gradient's start and end points, their two colours, and a WrapMode given as an int.
inline constexpr Gdip<Status WINAPI(const PointF*, const PointF*, Argb, Argb, int, GpBrush**)> kCreateLineBrush{72, "gdiplus", "GdipCreateLineBrush"};
// Takes parallel arrays of colours and positions of the given length.
inline constexpr Gdip<Status WINAPI(GpBrush*, const Argb*, const Real*, INT)> kSetLinePresetBlend{73, "gdiplus", "GdipSetLinePresetBlend"};
// The reals are the blend's focus and scale.
inline constexpr Gdip<Status WINAPI(GpBrush*, Real, Real)> kSetLineLinearBlend{74, "gdiplus", "GdipSetLineLinearBlend"};
// The gradient fills the outline of the given path.
inline constexpr Gdip<Status WINAPI(const GpPath*, GpBrush**)> kCreatePathGradientFromPath{75, "gdiplus", "GdipCreatePathGradientFromPath"};
inline constexpr Gdip<Status WINAPI(GpBrush*, Argb)> kSetPathGradientCenterColor{76, "gdiplus", "GdipSetPathGradientCenterColor"};
// The count is passed by pointer and can be updated by GDI+.
inline constexpr Gdip<Status WINAPI(GpBrush*, const Argb*, INT*)> kSetPathGradientSurroundColorsWithCount{77, "gdiplus", "GdipSetPathGradientSurroundColorsWithCount"};
inline constexpr Gdip<Status WINAPI(GpBrush*, const PointF*)> kSetPathGradientCenterPoint{78, "gdiplus", "GdipSetPathGradientCenterPoint"};

// Fonts and string formats.
inline constexpr Gdip<Status WINAPI(const WCHAR*, GpFontCollection*, GpFontFamily**)> kCreateFontFamilyFromName{90, "gdiplus", "GdipCreateFontFamilyFromName"};
inline constexpr Gdip<Status WINAPI(GpFontFamily*)> kDeleteFontFamily{91, "gdiplus", "GdipDeleteFontFamily"};
// Takes the family, the size, an INT style made from FontStyle bits, and the Unit as an int.
inline constexpr Gdip<Status WINAPI(const GpFontFamily*, Real, INT, int, GpFont**)> kCreateFont{92, "gdiplus", "GdipCreateFont"};
inline constexpr Gdip<Status WINAPI(HDC, GpFont**)> kCreateFontFromDc{93, "gdiplus", "GdipCreateFontFromDC"};
// This is the narrow-character LOGFONT variant; Font::CreateFromLogfont passes a LOGFONTA.
inline constexpr Gdip<Status WINAPI(HDC, const LOGFONTA*, GpFont**)> kCreateFontFromLogfontA{94, "gdiplus", "GdipCreateFontFromLogfontA"};
inline constexpr Gdip<Status WINAPI(GpFont*)> kDeleteFont{95, "gdiplus", "GdipDeleteFont"};
// Writes a family handle that the receiving FontFamily then holds and later deletes.
inline constexpr Gdip<Status WINAPI(GpFont*, GpFontFamily**)> kGetFamily{96, "gdiplus", "GdipGetFamily"};
inline constexpr Gdip<Status WINAPI(GpFont*, INT*)> kGetFontStyle{97, "gdiplus", "GdipGetFontStyle"};
inline constexpr Gdip<Status WINAPI(GpFont*, Real*)> kGetFontSize{98, "gdiplus", "GdipGetFontSize"};
// Takes format flags and a language identifier.
inline constexpr Gdip<Status WINAPI(INT, LANGID, GpStringFormat**)> kCreateStringFormat{100, "gdiplus", "GdipCreateStringFormat"};
inline constexpr Gdip<Status WINAPI(GpStringFormat*)> kDeleteStringFormat{101, "gdiplus", "GdipDeleteStringFormat"};
inline constexpr Gdip<Status WINAPI(GpStringFormat*, int)> kSetStringFormatAlign{102, "gdiplus", "GdipSetStringFormatAlign"};
inline constexpr Gdip<Status WINAPI(GpStringFormat*, int)> kSetStringFormatLineAlign{103, "gdiplus", "GdipSetStringFormatLineAlign"};
inline constexpr Gdip<Status WINAPI(GpStringFormat*, int)> kSetStringFormatTrimming{104, "gdiplus", "GdipSetStringFormatTrimming"};

// Images and bitmaps.
inline constexpr Gdip<Status WINAPI(const WCHAR*, GpImage**)> kLoadImageFromFile{120, "gdiplus", "GdipLoadImageFromFile"};
// The ICM variants apply colour management while loading. The same holds for the stream and bitmap
// ICM entries below.
inline constexpr Gdip<Status WINAPI(const WCHAR*, GpImage**)> kLoadImageFromFileIcm{121, "gdiplus", "GdipLoadImageFromFileICM"};
inline constexpr Gdip<Status WINAPI(IStream*, GpImage**)> kLoadImageFromStream{122, "gdiplus", "GdipLoadImageFromStream"};
inline constexpr Gdip<Status WINAPI(IStream*, GpImage**)> kLoadImageFromStreamIcm{123, "gdiplus", "GdipLoadImageFromStreamICM"};
// Images and bitmaps share this one dispose command, since both are held as GpImage.
inline constexpr Gdip<Status WINAPI(GpImage*)> kDisposeImage{124, "gdiplus", "GdipDisposeImage"};
inline constexpr Gdip<Status WINAPI(GpImage*, UINT*)> kGetImageWidth{125, "gdiplus", "GdipGetImageWidth"};
inline constexpr Gdip<Status WINAPI(GpImage*, UINT*)> kGetImageHeight{126, "gdiplus", "GdipGetImageHeight"};
inline constexpr Gdip<Status WINAPI(GpImage*, int)> kImageRotateFlip{127, "gdiplus", "GdipImageRotateFlip"};
// Takes the encoder by CLSID; image.cpp passes null encoder parameters.
inline constexpr Gdip<Status WINAPI(GpImage*, IStream*, const CLSID*, const EncoderParameters*)> kSaveImageToStream{128, "gdiplus", "GdipSaveImageToStream"};
inline constexpr Gdip<Status WINAPI(const WCHAR*, GpImage**)> kCreateBitmapFromFile{130, "gdiplus", "GdipCreateBitmapFromFile"};
inline constexpr Gdip<Status WINAPI(const WCHAR*, GpImage**)> kCreateBitmapFromFileIcm{131, "gdiplus", "GdipCreateBitmapFromFileICM"};
inline constexpr Gdip<Status WINAPI(IStream*, GpImage**)> kCreateBitmapFromStream{132, "gdiplus", "GdipCreateBitmapFromStream"};
inline constexpr Gdip<Status WINAPI(IStream*, GpImage**)> kCreateBitmapFromStreamIcm{133, "gdiplus", "GdipCreateBitmapFromStreamICM"};
// The parameter order is width, height, stride, pixel format, scan0. Bitmap::Create reorders its
// own arguments to match.
inline constexpr Gdip<Status WINAPI(INT, INT, INT, INT, BYTE*, GpImage**)> kCreateBitmapFromScan0{134, "gdiplus", "GdipCreateBitmapFromScan0"};
inline constexpr Gdip<Status WINAPI(HICON, GpImage**)> kCreateBitmapFromHicon{135, "gdiplus", "GdipCreateBitmapFromHICON"};
// The Argb is the background colour used for transparent pixels in the GDI bitmap.
inline constexpr Gdip<Status WINAPI(GpImage*, HBITMAP*, Argb)> kCreateHbitmapFromBitmap{136, "gdiplus", "GdipCreateHBITMAPFromBitmap"};
inline constexpr Gdip<Status WINAPI(GpImage*, INT, INT, Argb*)> kBitmapGetPixel{137, "gdiplus", "GdipBitmapGetPixel"};
// Takes the rectangle, lock flags, the wanted pixel format, and a BitmapData. The BitmapData is
// read on entry when a user buffer is given and filled on return.
inline constexpr Gdip<Status WINAPI(GpImage*, const Rect*, UINT, INT, BitmapData*)> kBitmapLockBits{138, "gdiplus", "GdipBitmapLockBits"};
// Every successful lock needs this unlock with the same BitmapData.
inline constexpr Gdip<Status WINAPI(GpImage*, BitmapData*)> kBitmapUnlockBits{139, "gdiplus", "GdipBitmapUnlockBits"};

}  // namespace draw::commands
