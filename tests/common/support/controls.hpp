#pragma once
// A control of a form, found by its object name (the control's name in the form, "Name_2" for element 2 of a
// control array), so the forms keep their controls private. A missing control fails the test where it is asked for.
#include <QObject>
#include <QString>
#include <stdexcept>
#include <string>

namespace dovo::test_support {

template <typename T>
T* Control(const QObject& form, const char* name) {
    T* control = form.findChild<T*>(QString::fromLatin1(name));
    if (control == nullptr) throw std::runtime_error(std::string("no control ") + name);
    return control;
}

}  // namespace dovo::test_support
