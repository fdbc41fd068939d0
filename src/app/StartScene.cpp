/*
 * Builds a scene filled with one opaque blue layer.
 */
#include "app/StartScene.h"

eng::Scene* StartScene::createScene() {
    eng::Scene* scene = eng::Scene::create();
    if (!scene) return nullptr;
    scene->addChild(eng::LayerColor::create({12, 58, 92, 255}));
    return scene;
}
