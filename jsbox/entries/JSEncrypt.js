import { JSEncrypt } from 'jsencrypt';
globalThis.JSEncrypt = JSEncrypt;
