#pragma once
// The game's hold on the Java virtual machine it was loaded into: the machine itself, the calling
// thread's environment, and static methods of the host's classes found by name and signature.
// Built only where a JDK's jni.h is present.

#include <jni.h>

namespace stage {

/// A static Java method ready to call: the environment of the calling thread, its class (a local
/// reference, deleted with this object) and the method.
class JniStaticMethod {
public:
    JniStaticMethod() = default;
    ~JniStaticMethod();
    JniStaticMethod(const JniStaticMethod&) = delete;
    JniStaticMethod& operator=(const JniStaticMethod&) = delete;

    JNIEnv* env = nullptr;
    jclass classId = nullptr;
    jmethodID methodId = nullptr;
};

/// Process-wide access to the Java virtual machine.
class JniHelper {
public:
    /// Keeps vm (the one JNI_OnLoad receives) for every later call.
    static void setJavaVM(JavaVM* vm);
    /// The kept virtual machine, or null before JNI_OnLoad.
    static JavaVM* getJavaVM();
    /// The calling thread's environment, attaching the thread to the machine when it is not yet;
    /// null (and a log line) without a machine or when attaching fails.
    static JNIEnv* getEnv();
    /// Finds the static method methodName with signature of className ("com/corvane/OpMain") into
    /// out. False when the machine, the class or the method is missing: one log line, and no Java
    /// exception is left pending.
    [[nodiscard]] static bool getStaticMethodInfo(JniStaticMethod& out, const char* className,
                                                  const char* methodName, const char* signature);
    /// Clears a Java exception pending on env after a call to what (a name for the log). True when
    /// there was one (it is described in the log).
    static bool clearException(JNIEnv* env, const char* what);
};

} // namespace stage
