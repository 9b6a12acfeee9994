#pragma once
// The zero-point settings' pictures: each robot type's robot picture (its
// custom picture from the settings folder, else the built-in one) and its
// 64 x 32 icon (the picture in a one-pixel black frame on the left, the
// all-black mask on the right). One set for the program, beside gZeroPref.
#include <QImage>
#include <array>

namespace servosetup {

class KV7ZeroPreferClass;

class ZeroPictures {
public:
    static ZeroPictures& instance();
    static QImage BuiltIn(int type);
    static QImage MakeIcon(const QImage& picture);

    // Built-in pictures, then every type's custom picture that loads, then the icons.
    void LoadAll(const KV7ZeroPreferClass& pref);
    // The type's custom picture, or its built-in one with the name cleared.
    void LoadPicture(KV7ZeroPreferClass& pref, int type);
    void MakePicIcon();

    std::array<QImage, 4> mPic;
    std::array<QImage, 4> mIcon;
};

}  // namespace servosetup
