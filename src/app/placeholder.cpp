// Keeps the game object library non-empty before any game behaviour exists.
namespace hotel { void gameLibraryAnchor() {} }
