/*
 * Turns each host request into a static Java call: find the method by class, name and signature,
 * call it, then clear any exception. When the lookup fails the request ends there, and callBool
 * reports no answer. JNI forbids most calls while an exception is pending, so the clearing has to
 * come before the next request.
 */
#include "bridge/JniBridge.h"

#include "stage/JniHelper.h"

void JniBridge::onEvent(const std::string& eventId, const std::string& label, int value) {
    stage::JniStaticMethod m;
    if (!stage::JniHelper::getStaticMethodInfo(m, kEventClass, "onEvent",
                                               "(Ljava/lang/String;Ljava/lang/String;I)I")) {
        return;
    }
    jstring id = m.env->NewStringUTF(eventId.c_str());
    // A failed NewStringUTF returns null with an exception pending, so the second string is then
    // not attempted; the clear below covers either failure.
    jstring text = id ? m.env->NewStringUTF(label.c_str()) : nullptr;
    if (id && text) {
        m.env->CallStaticIntMethod(m.classId, m.methodId, id, text, static_cast<jint>(value));
    }
    stage::JniHelper::clearException(m.env, "onEvent");
    // Local references otherwise last until control returns to Java, so repeated events in one
    // native call would pile them up.
    if (text) {
        m.env->DeleteLocalRef(text);
    }
    if (id) {
        m.env->DeleteLocalRef(id);
    }
}

void JniBridge::callVoid(const std::string& method) {
    stage::JniStaticMethod m;
    if (!stage::JniHelper::getStaticMethodInfo(m, kHostClass, method.c_str(), "()V")) {
        return;
    }
    m.env->CallStaticVoidMethod(m.classId, m.methodId);
    stage::JniHelper::clearException(m.env, method.c_str());
}

std::optional<bool> JniBridge::callBool(const std::string& method) {
    stage::JniStaticMethod m;
    if (!stage::JniHelper::getStaticMethodInfo(m, kHostClass, method.c_str(), "()Z")) {
        return std::nullopt;
    }
    const jboolean answer = m.env->CallStaticBooleanMethod(m.classId, m.methodId);
    // A method that threw gave no answer.
    if (stage::JniHelper::clearException(m.env, method.c_str())) {
        return std::nullopt;
    }
    return answer == JNI_TRUE;
}

void JniBridge::showIcon(float width, float height, float x, float y) {
    stage::JniStaticMethod m;
    if (!stage::JniHelper::getStaticMethodInfo(m, kHostClass, "showIcon", "(FFFF)V")) {
        return;
    }
    // Variadic calls promote float to double, and JNI expects that for an F parameter; the casts
    // spell it out.
    m.env->CallStaticVoidMethod(m.classId, m.methodId, static_cast<jdouble>(width),
                                static_cast<jdouble>(height), static_cast<jdouble>(x),
                                static_cast<jdouble>(y));
    stage::JniHelper::clearException(m.env, "showIcon");
}
