#pragma once
// Test helpers of the picture tests: a one-colour picture, and a code
// window's robot part as the background window sees it (its view with a
// floor and a robot, the write-back recorded).
#include <QImage>
#include <QObject>
#include <memory>

#include "scene/Scene.h"
#include "simpanels/SimBackground.h"

inline QImage Solid(int w, int h, QRgb c) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

struct Opener {
    std::unique_ptr<QObject> owner = std::make_unique<QObject>();
    std::shared_ptr<scene::Space3D> space = std::make_shared<scene::Space3D>();
    std::shared_ptr<scene::Object3D> floor = std::make_shared<scene::Object3D>();
    std::shared_ptr<scene::Object3D> robot = std::make_shared<scene::Object3D>();
    QImage picture;
    double scale = 0, x = 0, y = 0;
    int writes = 0;
    explicit Opener(bool withModel = true) {
        if (!withModel) return;
        space->Objects()->Append(floor);
        space->Objects()->Append(robot);
    }
    simpanels::BackgroundTarget Target() {
        simpanels::BackgroundTarget t;
        t.owner = owner.get();
        t.space = [this] { return space; };
        t.writeBack = [this](const QImage& p, double s, double px, double py) {
            picture = p, scale = s, x = px, y = py;
            ++writes;
        };
        return t;
    }
};
