package net.quirell.tools.manifest;

import java.io.ByteArrayOutputStream;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.charset.StandardCharsets;
import java.util.Map;

/**
 * Rewrites strings of a compiled Android XML file. The file is an 8-byte header followed by
 * chunks; the first is the string pool, which the other chunks address by index only. So a
 * new pool (of any length) plus corrected chunk sizes is all that changes.
 */
final class BinaryXml {
    private static final int XML_TYPE = 0x0003;
    private static final int STRING_POOL_TYPE = 0x0001;
    private static final int UTF8_FLAG = 0x100;
    private static final int SORTED_FLAG = 0x1;
    private static final int POOL_HEADER_SIZE = 28;

    private BinaryXml() {}

    static byte[] replaceStrings(byte[] file, Map<Integer, String> replacements) {
        ByteBuffer in = ByteBuffer.wrap(file).order(ByteOrder.LITTLE_ENDIAN);
        require(file.length >= 8 && in.getShort(0) == XML_TYPE, "not a compiled XML file");
        int headerSize = in.getShort(2) & 0xFFFF;
        require(in.getInt(4) == file.length, "file size in the header does not match the file");
        require(headerSize >= 8 && headerSize + 8 <= file.length, "bad file header");

        int pool = headerSize;
        require((in.getShort(pool) & 0xFFFF) == STRING_POOL_TYPE, "the file does not start with a string pool");
        int poolSize = in.getInt(pool + 4);
        require(poolSize > 0 && pool + poolSize <= file.length, "bad string pool size");
        byte[] newPool = StringPool.read(file, pool, poolSize).rebuild(replacements);

        ByteBuffer out = ByteBuffer.allocate(file.length - poolSize + newPool.length).order(ByteOrder.LITTLE_ENDIAN);
        out.put(file, 0, pool);
        out.put(newPool);
        out.put(file, pool + poolSize, file.length - pool - poolSize);
        out.putInt(4, out.capacity());
        return out.array();
    }

    static void require(boolean condition, String message) {
        if (!condition) {
            throw new IllegalArgumentException(message);
        }
    }

    /** A string pool chunk: its strings as raw encoded entries, its style data kept as is. */
    static final class StringPool {
        private final boolean utf8;
        private final int flags;
        private final byte[][] entries;
        private final int[] styleOffsets;
        private final byte[] styleData;

        private StringPool(boolean utf8, int flags, byte[][] entries, int[] styleOffsets, byte[] styleData) {
            this.utf8 = utf8;
            this.flags = flags;
            this.entries = entries;
            this.styleOffsets = styleOffsets;
            this.styleData = styleData;
        }

        static StringPool read(byte[] file, int start, int size) {
            ByteBuffer in = ByteBuffer.wrap(file, 0, start + size).order(ByteOrder.LITTLE_ENDIAN);
            int headerSize = in.getShort(start + 2) & 0xFFFF;
            int stringCount = in.getInt(start + 8);
            int styleCount = in.getInt(start + 12);
            int flags = in.getInt(start + 16);
            int stringsStart = in.getInt(start + 20);
            int stylesStart = in.getInt(start + 24);
            require(headerSize >= POOL_HEADER_SIZE && stringCount >= 0 && styleCount >= 0
                    && (long) headerSize + 4L * (stringCount + styleCount) <= size, "bad string pool header");
            int stringsEnd = styleCount > 0 ? stylesStart : size;
            require(stringCount == 0 || (stringsStart > 0 && stringsStart <= stringsEnd && stringsEnd <= size),
                    "bad string data bounds");
            boolean utf8 = (flags & UTF8_FLAG) != 0;

            byte[][] entries = new byte[stringCount][];
            for (int i = 0; i < stringCount; i++) {
                int offset = in.getInt(start + headerSize + 4 * i);
                int at = start + stringsStart + offset;
                require(offset >= 0 && at < start + stringsEnd, "string " + i + " lies outside the pool");
                int length = utf8 ? utf8EntryLength(file, at) : utf16EntryLength(in, at);
                require(length > 0 && at + length <= start + stringsEnd, "string " + i + " runs past the pool");
                entries[i] = java.util.Arrays.copyOfRange(file, at, at + length);
            }
            int[] styleOffsets = new int[styleCount];
            byte[] styleData = new byte[0];
            if (styleCount > 0) {
                for (int i = 0; i < styleCount; i++) {
                    styleOffsets[i] = in.getInt(start + headerSize + 4 * stringCount + 4 * i);
                }
                require(stylesStart > 0 && stylesStart <= size, "bad style data bounds");
                styleData = java.util.Arrays.copyOfRange(file, start + stylesStart, start + size);
            }
            return new StringPool(utf8, flags, entries, styleOffsets, styleData);
        }

        byte[] rebuild(Map<Integer, String> replacements) {
            for (Map.Entry<Integer, String> r : replacements.entrySet()) {
                int index = r.getKey();
                require(index < entries.length, "string index " + index + " is outside the pool of "
                        + entries.length + " strings");
                entries[index] = utf8 ? encodeUtf8(r.getValue()) : encodeUtf16(r.getValue());
            }
            ByteArrayOutputStream data = new ByteArrayOutputStream();
            int[] offsets = new int[entries.length];
            for (int i = 0; i < entries.length; i++) {
                offsets[i] = data.size();
                data.write(entries[i], 0, entries[i].length);
            }
            while (data.size() % 4 != 0) {
                data.write(0);
            }
            int stringsStart = POOL_HEADER_SIZE + 4 * (entries.length + styleOffsets.length);
            int stylesStart = styleOffsets.length > 0 ? stringsStart + data.size() : 0;
            int size = stringsStart + data.size() + styleData.length;

            ByteBuffer out = ByteBuffer.allocate(size).order(ByteOrder.LITTLE_ENDIAN);
            out.putShort((short) STRING_POOL_TYPE).putShort((short) POOL_HEADER_SIZE).putInt(size);
            out.putInt(entries.length).putInt(styleOffsets.length);
            // The new texts need not keep any sort order the pool had.
            out.putInt(flags & ~SORTED_FLAG).putInt(entries.length > 0 ? stringsStart : 0).putInt(stylesStart);
            for (int offset : offsets) {
                out.putInt(offset);
            }
            for (int offset : styleOffsets) {
                out.putInt(offset);
            }
            out.put(data.toByteArray()).put(styleData);
            return out.array();
        }

        // UTF-8 entry: character count (UTF-16 units) and byte count, each 1 or 2 bytes, the
        // bytes, then a 0 byte.
        private static int utf8EntryLength(byte[] file, int at) {
            int pos = at + lengthFieldSize(file[at]);
            require(pos < file.length, "truncated string");
            int bytes = file[pos] & 0xFF;
            if ((bytes & 0x80) != 0) {
                require(pos + 1 < file.length, "truncated string");
                bytes = ((bytes & 0x7F) << 8) | (file[pos + 1] & 0xFF);
            }
            pos += lengthFieldSize(file[pos]);
            return pos - at + bytes + 1;
        }

        private static int lengthFieldSize(byte first) {
            return (first & 0x80) != 0 ? 2 : 1;
        }

        // UTF-16 entry: unit count in 1 or 2 shorts, the units, then a 0 unit.
        private static int utf16EntryLength(ByteBuffer in, int at) {
            int units = in.getShort(at) & 0xFFFF;
            int header = 2;
            if ((units & 0x8000) != 0) {
                units = ((units & 0x7FFF) << 16) | (in.getShort(at + 2) & 0xFFFF);
                header = 4;
            }
            return header + 2 * units + 2;
        }

        static byte[] encodeUtf8(String text) {
            byte[] bytes = text.getBytes(StandardCharsets.UTF_8);
            require(text.length() <= 0x7FFF && bytes.length <= 0x7FFF, "text too long for the pool");
            ByteArrayOutputStream out = new ByteArrayOutputStream();
            writeUtf8Length(out, text.length());
            writeUtf8Length(out, bytes.length);
            out.write(bytes, 0, bytes.length);
            out.write(0);
            return out.toByteArray();
        }

        private static void writeUtf8Length(ByteArrayOutputStream out, int length) {
            if (length > 0x7F) {
                out.write(0x80 | (length >> 8));
            }
            out.write(length & 0xFF);
        }

        static byte[] encodeUtf16(String text) {
            require(text.length() <= 0x7FFFFFFF / 2 - 8, "text too long for the pool");
            boolean longForm = text.length() > 0x7FFF;
            ByteBuffer out = ByteBuffer.allocate((longForm ? 4 : 2) + 2 * text.length() + 2).order(ByteOrder.LITTLE_ENDIAN);
            if (longForm) {
                out.putShort((short) (0x8000 | (text.length() >>> 16))).putShort((short) text.length());
            } else {
                out.putShort((short) text.length());
            }
            for (int i = 0; i < text.length(); i++) {
                out.putChar(text.charAt(i));
            }
            out.putShort((short) 0);
            return out.array();
        }
    }
}
