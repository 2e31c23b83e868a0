/*
 * Shows a bitmap in the PictureStatic behind a static and keeps the handle, so SetBitmap can
 * return the previous one.
 */
#include "platform/static_ctrl.h"

#include "platform/bitmap_data.h"
#include "platform/native.h"
#include "platform/picture_static.h"

HBITMAP CStatic::SetBitmap(HBITMAP bitmap) {
    auto* picture = dynamic_cast<afx::PictureStatic*>(afx::NativeWindow(*this));
    if (!picture) return nullptr;
    const HBITMAP previous = m_bitmap;
    m_bitmap = bitmap;
    picture->SetPicture(bitmap ? bitmap->bitmap : wxNullBitmap);
    return previous;
}
