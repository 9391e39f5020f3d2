#pragma once

namespace hm {
class Object;
}

namespace hm::content {

/// Gives a stickman part its bone overlay template ("Bone": a skull for the head, a bone for a
/// segment), shown when the defilement blade infects the part.
void AddDefilementBone(Object& part);
/// Dresses the defilement blade's template: its four part animations, its colour, its burst,
/// its farts and the gas that follows the finger (the template's child 0).
void DressDefilementBlade(Object& blade);

}  // namespace hm::content
