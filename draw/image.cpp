/*
 * Loads, creates, queries and saves GDI+ images and bitmaps through the flat commands. Paths are
 * widened to UTF-16 first. Byte spans are wrapped in a MemoryStream and then take the stream path.
 * Bitmap reuses Image's queries and adds creation from pixels or icons, pixel reads, and
 * conversion to a GDI bitmap.
 */
#include "draw/image.h"

#include "draw/memory_stream.h"
#include "runtime/wide_text_win.h"

namespace draw {

bool Image::LoadFromFile(runtime::TextRef path, bool icm) {
  const std::wstring wide = runtime::Widen(path);
  // The `icm` flag only chooses between the plain and colour-managed commands.
  return Create(icm ? commands::kLoadImageFromFileIcm : commands::kLoadImageFromFile, wide.c_str());
}

bool Image::LoadFromStream(IStream* stream, bool icm) {
  return Create(icm ? commands::kLoadImageFromStreamIcm : commands::kLoadImageFromStream, stream);
}

bool Image::LoadFromBytes(std::span<const std::uint8_t> bytes) {
  MemoryStream stream(bytes);
  if (!stream) {
    // If the stream cannot be built, any picture already held is dropped and status 3 is recorded,
    // so the object ends up empty, as after a failed decode.
    Delete();
    return Record(3);  // OutOfMemory
  }
  // The stream lives only for this call, so GDI+ has to finish reading it before the call returns.
  return LoadFromStream(stream.Get());
}

UINT Image::Width() const {
  UINT value = 0;
  // A failed query, including one on an empty object, returns 0 instead of an error.
  return Call(commands::kGetImageWidth, &value) ? value : 0;
}

UINT Image::Height() const {
  UINT value = 0;
  return Call(commands::kGetImageHeight, &value) ? value : 0;
}

bool Image::RotateFlip(int type) { return Call(commands::kImageRotateFlip, type); }

bool Image::SaveToStream(IStream* stream, const CLSID& encoder) const {
  return Call(commands::kSaveImageToStream, stream, &encoder, static_cast<const EncoderParameters*>(nullptr));
}

bool Bitmap::CreateFromFile(runtime::TextRef path, bool icm) {
  const std::wstring wide = runtime::Widen(path);
  return NativeObject::Create(icm ? commands::kCreateBitmapFromFileIcm : commands::kCreateBitmapFromFile, wide.c_str());
}

bool Bitmap::CreateFromStream(IStream* stream, bool icm) {
  return NativeObject::Create(icm ? commands::kCreateBitmapFromStreamIcm : commands::kCreateBitmapFromStream, stream);
}

bool Bitmap::CreateFromBytes(std::span<const std::uint8_t> bytes) {
  MemoryStream stream(bytes);
  if (!stream) {
    Delete();
    return Record(3);
  }
  return CreateFromStream(stream.Get());
}

bool Bitmap::Create(int width, int height, int pixelFormat, int stride, BYTE* scan0) {
  // The arguments are reordered because the flat command takes stride before pixel format.
  return NativeObject::Create(commands::kCreateBitmapFromScan0, width, height, stride, pixelFormat, scan0);
}

bool Bitmap::CreateFromIcon(HICON icon) { return NativeObject::Create(commands::kCreateBitmapFromHicon, icon); }

HBITMAP Bitmap::MakeHbitmap(Argb background) const {
  HBITMAP bitmap = nullptr;
  // Null stands for failure, so the caller cannot get a half-made handle.
  return Call(commands::kCreateHbitmapFromBitmap, &bitmap, background) ? bitmap : nullptr;
}

bool Bitmap::GetPixel(int x, int y, Argb& colour) const { return Call(commands::kBitmapGetPixel, x, y, &colour); }

bool Bitmap::CopyPixels(std::uint32_t* target, int stride) const {
  constexpr UINT kRead = 1, kUserBuffer = 4;
  const Rect whole{0, 0, static_cast<INT>(Width()), static_cast<INT>(Height())};
  // A user-buffer lock reads into `target` at the caller's `stride`, converted to 32bpp ARGB. For
  // example, a 7x5 picture needs at least 5 rows of `stride` bytes, with `stride` of at least 28.
  BitmapData data{static_cast<UINT>(whole.width), static_cast<UINT>(whole.height), stride, kPixelFormat32bppArgb, target, 0};
  if (!Call(commands::kBitmapLockBits, &whole, kRead | kUserBuffer, kPixelFormat32bppArgb, &data)) return false;
  // The unlock releases the lock; the pixels are already in `target` by then.
  return Call(commands::kBitmapUnlockBits, &data);
}

const CLSID& PngEncoder() {
  // {557CF406-1A04-11D3-9A73-0000F81EF32E}
  static const CLSID png{0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
  return png;
}

}  // namespace draw
