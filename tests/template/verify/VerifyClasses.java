import java.io.DataInputStream;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.lang.invoke.MethodType;
import java.lang.reflect.Constructor;
import java.lang.reflect.Field;
import java.lang.reflect.Method;
import java.net.URL;
import java.net.URLClassLoader;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Deque;
import java.util.HashSet;
import java.util.List;
import java.util.Set;
import java.util.jar.JarEntry;
import java.util.jar.JarFile;

/**
 * Loads, verifies and initializes every class of a jar (run the JVM with -Xverify:all), then
 * checks that every field and method the classes refer to exists with that exact descriptor
 * in the classes on the class path (for the shell: stubs of the framework API with the real
 * signatures). Prints each problem and exits 1 when there is one.
 */
public final class VerifyClasses {
    private static final List<String> problems = new ArrayList<>();

    public static void main(String[] args) throws Exception {
        File jar = new File(args[0]);
        int classes = 0;
        try (JarFile file = new JarFile(jar);
             URLClassLoader loader = new URLClassLoader(new URL[] {jar.toURI().toURL()},
                                                        VerifyClasses.class.getClassLoader())) {
            for (JarEntry entry : java.util.Collections.list(file.entries())) {
                if (!entry.getName().endsWith(".class")) {
                    continue;
                }
                String name = entry.getName().replace('/', '.').substring(0, entry.getName().length() - 6);
                classes++;
                try {
                    Class.forName(name, true, loader);
                } catch (Throwable e) {
                    problems.add(name + ": " + e);
                    continue;
                }
                try (InputStream in = file.getInputStream(entry)) {
                    checkReferences(name, new DataInputStream(in), loader);
                }
            }
        }
        if (classes == 0) {
            problems.add(jar + " holds no classes");
        }
        problems.forEach(System.out::println);
        System.out.println(classes + " classes, " + problems.size() + " problems");
        System.exit(problems.isEmpty() ? 0 : 1);
    }

    private static void checkReferences(String owner, DataInputStream in, ClassLoader loader) throws IOException {
        if (in.readInt() != 0xCAFEBABE) {
            throw new IOException(owner + ": not a class file");
        }
        in.readUnsignedShort();
        in.readUnsignedShort();
        int count = in.readUnsignedShort();
        Object[] pool = new Object[count];
        int[][] refs = new int[count][];
        int[] kinds = new int[count];
        for (int i = 1; i < count; i++) {
            int tag = in.readUnsignedByte();
            kinds[i] = tag;
            switch (tag) {
                case 1 -> pool[i] = in.readUTF();
                case 3, 4 -> in.readInt();
                case 5, 6 -> { in.readLong(); i++; }
                case 7, 8, 16, 19, 20 -> refs[i] = new int[] {in.readUnsignedShort()};
                case 9, 10, 11, 12, 17, 18 -> refs[i] = new int[] {in.readUnsignedShort(), in.readUnsignedShort()};
                case 15 -> { in.readUnsignedByte(); in.readUnsignedShort(); }
                default -> throw new IOException(owner + ": unknown constant tag " + tag);
            }
        }
        for (int i = 1; i < count; i++) {
            if (kinds[i] != 9 && kinds[i] != 10 && kinds[i] != 11) {
                continue;
            }
            String className = ((String) pool[refs[refs[i][0]][0]]).replace('/', '.');
            int[] nameAndType = refs[refs[i][1]];
            String member = (String) pool[nameAndType[0]];
            String descriptor = (String) pool[nameAndType[1]];
            String where = owner + " -> " + className + "." + member + descriptor;
            try {
                Class<?> target = className.startsWith("[") ? Object.class : Class.forName(className, false, loader);
                boolean found = kinds[i] == 9 ? hasField(target, member, descriptor)
                                              : hasMethod(target, member, descriptor, loader);
                if (!found) {
                    problems.add(where + ": no such " + (kinds[i] == 9 ? "field" : "method"));
                }
            } catch (ClassNotFoundException | LinkageError e) {
                problems.add(where + ": " + e);
            }
        }
    }

    private static List<Class<?>> hierarchy(Class<?> start) {
        List<Class<?>> result = new ArrayList<>();
        Set<Class<?>> seen = new HashSet<>();
        Deque<Class<?>> queue = new ArrayDeque<>();
        queue.add(start);
        while (!queue.isEmpty()) {
            Class<?> c = queue.poll();
            if (!seen.add(c)) {
                continue;
            }
            result.add(c);
            if (c.getSuperclass() != null) {
                queue.add(c.getSuperclass());
            }
            queue.addAll(List.of(c.getInterfaces()));
        }
        if (start.isInterface()) {
            result.add(Object.class);
        }
        return result;
    }

    private static boolean hasField(Class<?> target, String name, String descriptor) {
        for (Class<?> c : hierarchy(target)) {
            for (Field f : c.getDeclaredFields()) {
                if (f.getName().equals(name) && f.getType().descriptorString().equals(descriptor)) {
                    return true;
                }
            }
        }
        return false;
    }

    private static boolean hasMethod(Class<?> target, String name, String descriptor, ClassLoader loader) {
        if (name.equals("<init>")) {
            for (Constructor<?> c : target.getDeclaredConstructors()) {
                if (MethodType.methodType(void.class, c.getParameterTypes()).toMethodDescriptorString().equals(descriptor)) {
                    return true;
                }
            }
            return false;
        }
        for (Class<?> c : hierarchy(target)) {
            for (Method m : c.getDeclaredMethods()) {
                if (m.getName().equals(name)
                    && MethodType.methodType(m.getReturnType(), m.getParameterTypes()).toMethodDescriptorString().equals(descriptor)) {
                    return true;
                }
            }
        }
        return false;
    }
}
