package quirell.keytool;

import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.math.BigInteger;
import java.security.KeyPair;
import java.security.SecureRandom;
import java.security.Signature;
import java.security.cert.CertificateFactory;
import java.security.cert.X509Certificate;
import java.time.ZoneOffset;
import java.time.ZonedDateTime;
import java.time.format.DateTimeFormatter;
import javax.security.auth.x500.X500Principal;

/** A version 3 X.509 certificate signed by its own key, encoded with public APIs only. */
final class SelfSignedCertificate {
    private static final byte[] SHA256_WITH_RSA = {
        0x06, 0x09, 0x2a, (byte) 0x86, 0x48, (byte) 0x86, (byte) 0xf7, 0x0d, 0x01, 0x01, 0x0b};
    private static final byte[] DER_NULL = {0x05, 0x00};

    private SelfSignedCertificate() {
    }

    static X509Certificate create(KeyPair keys, X500Principal name, long validityDays) throws Exception {
        ZonedDateTime notBefore = ZonedDateTime.now(ZoneOffset.UTC).withNano(0);
        ZonedDateTime notAfter = notBefore.plusDays(validityDays);
        if (validityDays <= 0 || notAfter.getYear() > 9999)
            throw new IllegalArgumentException("Validity out of range: " + validityDays + " days");
        byte[] algorithm = tlv(0x30, SHA256_WITH_RSA, DER_NULL);
        byte[] serial = new BigInteger(63, new SecureRandom()).add(BigInteger.ONE).toByteArray();
        byte[] tbs = tlv(0x30,
                tlv(0xa0, tlv(0x02, new byte[] {2})),
                tlv(0x02, serial),
                algorithm,
                name.getEncoded(),
                tlv(0x30, time(notBefore), time(notAfter)),
                name.getEncoded(),
                keys.getPublic().getEncoded());
        Signature signer = Signature.getInstance("SHA256withRSA");
        signer.initSign(keys.getPrivate());
        signer.update(tbs);
        byte[] signature = signer.sign();
        byte[] bits = new byte[signature.length + 1];
        System.arraycopy(signature, 0, bits, 1, signature.length);
        byte[] der = tlv(0x30, tbs, algorithm, tlv(0x03, bits));
        X509Certificate certificate = (X509Certificate) CertificateFactory.getInstance("X.509")
                .generateCertificate(new ByteArrayInputStream(der));
        certificate.verify(keys.getPublic());
        return certificate;
    }

    // UTCTime up to 2049, GeneralizedTime from 2050 on, as X.509 requires.
    private static byte[] time(ZonedDateTime t) {
        boolean utc = t.getYear() >= 1950 && t.getYear() < 2050;
        String text = t.format(DateTimeFormatter.ofPattern(utc ? "yyMMddHHmmss'Z'" : "yyyyMMddHHmmss'Z'"));
        return tlv(utc ? 0x17 : 0x18, text.getBytes(java.nio.charset.StandardCharsets.US_ASCII));
    }

    private static byte[] tlv(int tag, byte[]... parts) {
        ByteArrayOutputStream body = new ByteArrayOutputStream();
        for (byte[] part : parts)
            body.writeBytes(part);
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        out.write(tag);
        int length = body.size();
        if (length < 0x80) {
            out.write(length);
        } else {
            int bytes = (32 - Integer.numberOfLeadingZeros(length) + 7) / 8;
            out.write(0x80 | bytes);
            for (int i = bytes - 1; i >= 0; i--)
                out.write(length >>> (8 * i));
        }
        out.writeBytes(body.toByteArray());
        return out.toByteArray();
    }
}
