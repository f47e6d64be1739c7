#include "stage/JniHelper.h"

#include "stage/Log.h"

namespace stage {

namespace {

JavaVM* g_vm = nullptr;

} // namespace

JniStaticMethod::~JniStaticMethod() {
    if (env && classId) {
        env->DeleteLocalRef(classId);
    }
}

void JniHelper::setJavaVM(JavaVM* vm) {
    g_vm = vm;
}

JavaVM* JniHelper::getJavaVM() {
    return g_vm;
}

JNIEnv* JniHelper::getEnv() {
    if (!g_vm) {
        STAGE_LOG_WARN("jni", "no Java virtual machine: the library was not loaded by one");
        return nullptr;
    }
    void* env = nullptr;
    jint status = g_vm->GetEnv(&env, JNI_VERSION_1_4);
    if (status == JNI_EDETACHED) {
        // A thread the machine does not know yet (ours or the host's native one): attach it once;
        // it stays attached for the life of the thread.
        status = g_vm->AttachCurrentThread(&env, nullptr);
    }
    if (status != JNI_OK || !env) {
        STAGE_LOG_WARN("jni", "no Java environment for this thread (status %d)", static_cast<int>(status));
        return nullptr;
    }
    return static_cast<JNIEnv*>(env);
}

bool JniHelper::getStaticMethodInfo(JniStaticMethod& out, const char* className, const char* methodName,
                                    const char* signature) {
    JNIEnv* env = getEnv();
    if (!env) {
        return false;
    }
    jclass classId = env->FindClass(className);
    if (!classId) {
        env->ExceptionClear(); // the NoClassDefFoundError a missing class raises
        STAGE_LOG_WARN("jni", "%s: no such class", className);
        return false;
    }
    jmethodID methodId = env->GetStaticMethodID(classId, methodName, signature);
    if (!methodId) {
        env->ExceptionClear(); // the NoSuchMethodError a missing method raises
        env->DeleteLocalRef(classId);
        STAGE_LOG_WARN("jni", "%s.%s%s: no such static method", className, methodName, signature);
        return false;
    }
    out.env = env;
    out.classId = classId;
    out.methodId = methodId;
    return true;
}

bool JniHelper::clearException(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) {
        return false;
    }
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    // The exception's own text, for the log; getting it must not leave a new one pending.
    const char* text = nullptr;
    jstring message = nullptr;
    jclass throwable = env->FindClass("java/lang/Throwable");
    jmethodID toString =
        throwable ? env->GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
    if (thrown && toString) {
        message = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
    }
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        message = nullptr;
    }
    if (message) {
        text = env->GetStringUTFChars(message, nullptr);
    }
    STAGE_LOG_WARN("jni", "%s: Java exception %s", what, text ? text : "(no description)");
    if (text) {
        env->ReleaseStringUTFChars(message, text);
    }
    if (message) {
        env->DeleteLocalRef(message);
    }
    if (throwable) {
        env->DeleteLocalRef(throwable);
    }
    if (thrown) {
        env->DeleteLocalRef(thrown);
    }
    return true;
}

} // namespace stage
