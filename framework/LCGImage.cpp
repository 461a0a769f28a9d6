#include "framework/LCGImage.h"

#include "platform/BitmapContext.h"

#include <algorithm>
#include <cstring>

LCGImage::LCGImage() = default;
LCGImage::~LCGImage() = default;

void LCGImage::Reset()
{
    mImage.reset();
    mBuffer.reset();
    mRowBytes = 0;
    mWidth = 0;
    mHeight = 0;
    mProvider = false;
    mFillWord = 0;
}

void LCGImage::Clear()
{
    if (!mBuffer) return;
    const size_t words = static_cast<size_t>(GetHeight()) * mRowBytes / 4;
    std::fill_n(mBuffer.get(), words, mFillWord);
}

bool LCGImage::Allocate()
{
    mRowBytes = GetRowBytes(GetWidth());
    const size_t bytes = static_cast<size_t>(GetHeight()) * mRowBytes;
    if (bytes == 0) return false;
    mBuffer = std::make_unique<uint32_t[]>((bytes + 3) / 4);
    Clear();
    mProvider = true;
    return mProvider;
}

uint32_t LCGImage::GetRowBytes(int32_t) const { return 0; }

void LCGImage::Release()
{
    mImage.reset();
    mProvider = false;
    mBuffer.reset();
    Reset();
}

bool LCGImage::CreateImage() { return false; }

bool LCGImage::Create(LSize size)
{
    Release();
    mWidth = static_cast<float>(size.width);
    mHeight = static_cast<float>(size.height);
    if (!Allocate()) {
        Release();
        return false;
    }
    return true;
}

platform::ImageSurface* LCGImage::GetPlatformImage()
{
    if (!mImage && mProvider && HasPixels()) {
        if (!CreateImage()) return nullptr;
    }
    return mImage.get();
}

uint32_t LCGImageARGB::GetRowBytes(int32_t width) const { return 4u * static_cast<uint32_t>(std::max(width, 0)); }

bool LCGImageARGB::CreateImage()
{
    mImage = platform::ImageSurface::WrapARGB(mBuffer.get(), GetWidth(), GetHeight(), static_cast<int32_t>(mRowBytes));
    return mImage != nullptr;
}

bool LCGImageARGB::LoadFile(const std::string& path)
{
    Release();
    auto loaded = platform::ImageSurface::LoadPng(path);
    if (!loaded) return false;
    if (!Create({loaded->Width(), loaded->Height()})) return false;
    // The pixels are always an own copy in premultiplied ARGB.
    LCGContext context;
    if (!context.CreateForImage(*this)) {
        Release();
        return false;
    }
    const platform::Box all{0, 0, loaded->Width(), loaded->Height()};
    context.Get()->DrawImage(*loaded, all, all);
    return true;
}

uint32_t LCGImageARGB::GetPixel(int32_t x, int32_t y) const
{
    if (!mBuffer || x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight()) return 0;
    return mBuffer[static_cast<size_t>(y) * (mRowBytes / 4) + static_cast<size_t>(x)];
}

uint32_t LCGImageMask1Bit::GetRowBytes(int32_t width) const
{
    // Rounded up to 32 bytes, not bits: roomy, but what the glyph layout expects.
    return static_cast<uint32_t>((std::max(width, 0) + 31) / 32 * 32);
}

bool LCGImageMask1Bit::CreateImage()
{
    mImage = platform::ImageSurface::MaskFromClearBits(Buffer(), GetWidth(), GetHeight(),
                                                       static_cast<int32_t>(mRowBytes));
    return mImage != nullptr;
}

LCGContext::LCGContext() = default;
LCGContext::~LCGContext() = default;

void LCGContext::Release()
{
    mContext.reset();
    mTarget.reset();
    mWidth = 0;
    mHeight = 0;
    mStroke = {};
    mFill = {};
}

bool LCGContext::CreateForImage(LCGImageARGB& image, const LRect* part)
{
    Release();
    LRect area{0, 0, image.GetWidth(), image.GetHeight()};
    if (part) area.Intersect(*part);
    if (!image.HasPixels() || area.IsEmpty()) {
        mSpare = 0;
        mTarget = platform::ImageSurface::WrapARGB(&mSpare, 1, 1, 4);
    } else {
        uint32_t* start = image.Pixels() + static_cast<size_t>(area.top) * (image.RowBytes() / 4) +
                          static_cast<size_t>(area.left);
        mTarget = platform::ImageSurface::WrapARGB(start, area.Width(), area.Height(),
                                                   static_cast<int32_t>(image.RowBytes()));
    }
    if (!mTarget) return false;
    mContext = platform::BitmapContext::Create(*mTarget);
    if (!mContext) {
        mTarget.reset();
        return false;
    }
    mWidth = static_cast<float>(mTarget->Width());
    mHeight = static_cast<float>(mTarget->Height());
    return true;
}

void LCGContext::SetStrokeColour(int32_t colour, bool force)
{
    if (!mContext) return;
    if (force || !mStroke.valid || mStroke.value != colour) {
        mStroke = {colour, true};
        mContext->SetStrokeColour(platform::Colour::FromRGB(colour));
    }
}

void LCGContext::SetFillColour(int32_t colour, bool force)
{
    if (!mContext) return;
    if (force || !mFill.valid || mFill.value != colour) {
        mFill = {colour, true};
        mContext->SetFillColour(platform::Colour::FromRGB(colour));
    }
}
