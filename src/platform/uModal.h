#pragma once
// Every modal window is shown through executarModal, so a test can act on the
// dialog (type, click, close) instead of a user, with nested flows included.
#include <functional>

class QDialog;

using ManipuladorModal = std::function<int(QDialog *)>;

int executarModal(QDialog *janela);
// Replaces exec() for every modal window; an empty handler restores exec().
void instalarManipuladorModal(ManipuladorModal m);
