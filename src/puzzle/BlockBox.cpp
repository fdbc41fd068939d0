/*
 * Builds the empty piece container, which BlockGame::initTouchBar then fills and places.
 */
#include "puzzle/BlockBox.h"

BlockBox* BlockBox::create() { return eng::createNode<BlockBox>(); }

bool BlockBox::init() { return Node::init(); }
