// The web build's digest, key derivation and cipher: audited libraries, called synchronously from the
// program (WebCrypto.cpp) through globalThis.orbCrypto. Bundled into one script that runs before it.
import { cbc } from '@noble/ciphers/aes.js';
import { md5, sha1 } from '@noble/hashes/legacy.js';
import { pbkdf2 } from '@noble/hashes/pbkdf2.js';
import { sha256 } from '@noble/hashes/sha2.js';

globalThis.orbCrypto = {
  md5: (data) => md5(data),
  sha256: (data) => sha256(data),
  pbkdf2HmacSha1: (password, salt, iterations, length) => pbkdf2(sha1, password, salt, { c: iterations, dkLen: length }),
  // PKCS#7 padding, as OpenSSL's EVP interface pads by default.
  aes256CbcEncrypt: (key, iv, plain) => cbc(key, iv).encrypt(plain),
  // null when the padding is wrong (a wrong key): the data, not the library, is at fault. The library
  // says so as OpenSSL does, "bad decrypt".
  aes256CbcDecrypt: (key, iv, cipher) => {
    try {
      return cbc(key, iv).decrypt(cipher);
    } catch (error) {
      if (/bad decrypt/.test(String(error && error.message))) return null;
      throw error;
    }
  },
};
