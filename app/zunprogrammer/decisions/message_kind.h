#pragma once

namespace zun::app {

// One kind of box for the whole program: information or error, each with one OK button.
enum class MessageKind {
    Information,
    Error
};

}  // namespace zun::app
