/*
 * Creates an empty tray piece, a plain node awaiting its cells.
 */
#include "puzzle/TrayPiece.h"

TrayPiece* TrayPiece::create() { return eng::createNode<TrayPiece>(); }

bool TrayPiece::init() { return Node::init(); }
